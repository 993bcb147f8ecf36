#include "engine/render/TextureCache.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/PictureDecoder.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path fontDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logOnce("ttf-init", LogLevel::Error,
                std::string("text cannot be drawn: ") + TTF_GetError());
    }
}

TextureCache::~TextureCache() {
    for (auto& [sprite, texture] : pictures_) {
        if (texture) {
            SDL_DestroyTexture(texture);
        }
    }
    for (auto& [key, entry] : texts_) {
        SDL_DestroyTexture(entry.texture);
    }
    for (auto& [key, f] : fonts_) {
        if (f) {
            TTF_CloseFont(f);
        }
    }
}

namespace {

/// Whether every pixel of a 32-bit ARGB surface is fully opaque.
bool everyPixelOpaque(const SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                            static_cast<std::size_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                return false;
            }
        }
    }
    return true;
}

/// The texture user data that marks a fully opaque picture (read by the drawer's tint).
char opaqueMarker;

} // namespace

SDL_Texture* TextureCache::texture(const Sprite& sprite) {
    auto it = pictures_.find(&sprite);
    if (it != pictures_.end()) {
        return it->second;
    }
    SDL_Texture* t = nullptr;
    if (sprite.width <= 0) {
        pictures_[&sprite] = t; // refused when the library was opened, and logged then
        return t;
    }
    std::string why;
    SDL_Surface* argb = loadPicture(sprite.file, why);
    if (argb) {
        t = SDL_CreateTextureFromSurface(renderer_, argb);
        why = t ? why : SDL_GetError();
    }
    if (!t) {
        logOnce("texture:" + sprite.name, LogLevel::Error,
                "cannot load picture " + sprite.file.string() + ": " + why);
    } else {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // The drawer copies a fully opaque picture without blending when it is not faded:
        // the same pixels, and in software a plain copy instead of a per-pixel blend.
        if (everyPixelOpaque(*argb)) {
            SDL_SetTextureUserData(t, &opaqueMarker);
        }
    }
    SDL_FreeSurface(argb);
    pictures_[&sprite] = t;
    return t;
}

TTF_Font* TextureCache::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    const auto file = fontDir_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(file.string().c_str(), pixelSize);
    if (!f) {
        logOnce("font:" + file.string(), LogLevel::Error,
                "cannot open font " + file.string() + ": " + TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

SDL_Texture* TextureCache::text(const std::string& text, int pixelSize, bool bold, int& w, int& h) {
    const auto key = std::make_tuple(text, pixelSize, bold);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = font(pixelSize, bold);
        if (!f || text.empty()) {
            return nullptr;
        }
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) {
            return nullptr;
        }
        TextEntry entry;
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.w = surface->w;
        entry.h = surface->h;
        SDL_FreeSurface(surface);
        if (!entry.texture) {
            return nullptr;
        }
        it = texts_.emplace(key, entry).first;
    }
    it->second.used = true;
    w = it->second.w;
    h = it->second.h;
    return it->second.texture;
}

void TextureCache::endFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace engine
