#include "engine/render/TextureCache.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/PictureDecoder.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <chrono>
#include <set>

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path fontDir,
                           std::size_t budgetBytes)
    : renderer_(renderer), fontDir_(std::move(fontDir)), budgetBytes_(budgetBytes) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logOnce("ttf-init", LogLevel::Error,
                std::string("text cannot be drawn: ") + TTF_GetError());
    }
}

TextureCache::~TextureCache() {
    for (auto& [sprite, picture] : pictures_) {
        if (picture.texture) {
            SDL_DestroyTexture(picture.texture);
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
    Picture* picture = nullptr;
    if (it != pictures_.end()) {
        picture = &it->second;
    } else {
        ++decodesWhileDrawing_;
        picture = &decode(sprite);
    }
    picture->lastUse = frame_;
    picture->drawn = true;
    return picture->texture;
}

void TextureCache::prepare(const Sprite& sprite) {
    if (!pictures_.count(&sprite)) {
        decode(sprite).lastUse = frame_;
    }
}

double TextureCache::decodeEstimate(const Sprite& sprite) const {
    // Until something has been decoded: about 3 ns a decoded byte (a 1280x720 PNG in 11 ms).
    const double perByte = decodedBytes_ > 0.0 ? decodeSeconds_ / decodedBytes_ : 3e-9;
    return perByte * static_cast<double>(sprite.width) * sprite.height * 4.0;
}

TextureCache::Picture& TextureCache::decode(const Sprite& sprite) {
    ++decodes_;
    const auto started = std::chrono::steady_clock::now();
    Picture picture;
    if (sprite.width <= 0) {
        return pictures_[&sprite] = picture; // refused when the library was opened, and logged then
    }
    std::string why;
    SDL_Surface* argb = loadPicture(sprite.file, why);
    if (argb) {
        picture.texture = SDL_CreateTextureFromSurface(renderer_, argb);
        why = picture.texture ? why : SDL_GetError();
    }
    if (!picture.texture) {
        logOnce("texture:" + sprite.name, LogLevel::Error,
                "cannot load picture " + sprite.file.string() + ": " + why);
    } else {
        picture.bytes = static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h) * 4;
        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        // The drawer copies a fully opaque picture without blending when it is not faded:
        // the same pixels, and in software a plain copy instead of a per-pixel blend.
        if (everyPixelOpaque(*argb)) {
            SDL_SetTextureUserData(picture.texture, &opaqueMarker);
        }
    }
    SDL_FreeSurface(argb);
    pictureBytes_ += picture.bytes;
    decodeSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    decodedBytes_ += static_cast<double>(sprite.width) * sprite.height * 4.0;
    return pictures_[&sprite] = picture;
}

void TextureCache::trim(const std::vector<const Sprite*>& keep) {
    if (pictureBytes_ <= budgetBytes_) {
        return;
    }
    const std::set<const Sprite*> kept(keep.begin(), keep.end());
    std::vector<std::pair<std::uint64_t, const Sprite*>> byAge;
    for (const auto& [sprite, picture] : pictures_) {
        if (!kept.count(sprite)) {
            byAge.emplace_back(picture.lastUse, sprite);
        }
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [age, sprite] : byAge) {
        if (pictureBytes_ <= budgetBytes_) {
            break;
        }
        auto it = pictures_.find(sprite);
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
        }
        pictureBytes_ -= it->second.bytes;
        pictures_.erase(it);
    }
}

std::vector<const Sprite*> TextureCache::takeDrawn() {
    std::vector<const Sprite*> drawn;
    for (auto& [sprite, picture] : pictures_) {
        if (picture.drawn) {
            drawn.push_back(sprite);
            picture.drawn = false;
        }
    }
    return drawn;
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
    ++frame_;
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
