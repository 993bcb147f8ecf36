#include "engine/render/TextureCache.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/PixelScale.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <set>

namespace engine {

// Rectangles that do not overlap give a zero width or height, never a negative one, so test the
// result with empty(); its x and y may then lie outside both.
PixelRect PixelRect::intersect(const PixelRect& r) const {
    const int left = std::max(x, r.x);
    const int top = std::max(y, r.y);
    const int right = std::min(x + width, r.x + r.width);
    const int bottom = std::min(y + height, r.y + r.height);
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path fontDir,
                           std::size_t budgetBytes)
    : renderer_(renderer), fontDir_(std::move(fontDir)), budgetBytes_(budgetBytes) {
    SDL_RendererInfo info;
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    setDrawAtShownSize(true);
    // A failure here is only logged: pictures still work, while font() gets null from TTF_OpenFont
    // and text() returns null.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logOnce("ttf-init", LogLevel::Error,
                std::string("text cannot be drawn: ") + TTF_GetError());
    }
}

void TextureCache::setDrawAtShownSize(bool on) {
    // Existing copies may be in a format or mode that no longer applies, so they go before the
    // settings change.
    dropCopies(nullptr);
    sizedCopies_ = on && software_ && SDL_RenderTargetSupported(renderer_);
    screenFormat_ = SDL_PIXELFORMAT_ARGB8888;
    if (sizedCopies_) {
        // A renderer on a surface has no window to ask; the game's offscreen canvases are
        // RGB888, the common format of an X11 or Wayland window too.
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        const Uint32 format =
            window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_RGB888};
        // Only a 32-bit window format is taken over, which keeps the count of 4 bytes a pixel true
        // for copies.
        screenFormat_ = SDL_BITSPERPIXEL(format) == 32 ? format : Uint32{SDL_PIXELFORMAT_ARGB8888};
    }
}

// SDL_DestroyRenderer frees a renderer's textures itself, so the cache has to be destroyed while
// its renderer still exists.
TextureCache::~TextureCache() {
    dropCopies(nullptr);
    for (auto& [sprite, picture] : pictures_) {
        if (picture.texture) {
            SDL_DestroyTexture(picture.texture);
        }
    }
    for (auto& [key, entry] : texts_) {
        SDL_DestroyTexture(entry.texture);
    }
    for (const TextEntry& spare : spareTexts_) {
        SDL_DestroyTexture(spare.texture);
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
    // Rows are stepped by pitch, in bytes, because SDL may pad them beyond width times 4.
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
    // A picture that failed to load is found here as well, with a null texture, so its file is not
    // read again on each draw.
    auto it = pictures_.find(&sprite);
    Picture* picture = nullptr;
    if (it != pictures_.end()) {
        picture = &it->second;
    } else if (deferDecoding_) {
        // Several objects can ask for the same picture in one frame; the search keeps it in the
        // list once.
        if (std::find(missing_.begin(), missing_.end(), &sprite) == missing_.end()) {
            missing_.push_back(&sprite);
        }
        return nullptr;
    } else {
        ++decodesWhileDrawing_;
        picture = &decode(sprite);
    }
    picture->lastUse = frame_;
    picture->drawn = true;
    return picture->texture;
}

void TextureCache::prepare(const Sprite& sprite) {
    // The drawn flag stays false, so takeDrawn does not report a picture that was merely prepared.
    // One already cached keeps its old age, so only trim's keep list protects it.
    if (!pictures_.count(&sprite)) {
        decode(sprite).lastUse = frame_;
    }
}

std::vector<const Sprite*> TextureCache::takeMissing() {
    std::vector<const Sprite*> taken;
    // Swapping with an empty list hands over the pointers and resets the list in one step.
    taken.swap(missing_);
    return taken;
}

double TextureCache::decodeEstimate(const Sprite& sprite) const {
    // Until something has been decoded: about 3 ns a decoded byte (a 1280x720 PNG in 11 ms).
    double perByte = decodedBytes_ > 0.0 ? decodeSeconds_ / decodedBytes_ : 3e-9;
    if (!largeRates_.empty()) {
        // nth_element reorders its input, so it works on a copy: largeRates_ is a ring whose slots
        // must stay in place. Rates of 3, 50 and 4 ns give index 1 of the sorted order, 4 ns,
        // where the mean would be 19.
        std::vector<double> rates = largeRates_;
        std::nth_element(rates.begin(), rates.begin() + rates.size() / 2, rates.end());
        perByte = rates[rates.size() / 2];
    }
    return perByte * static_cast<double>(sprite.width) * sprite.height * 4.0;
}

bool TextureCache::decodesInPieces(const Sprite& sprite) {
    return sprite.width > 0 && PictureDecoding::inPieces(sprite.file);
}

bool TextureCache::prepareUntil(const Sprite& sprite,
                                std::chrono::steady_clock::time_point deadline) {
    if (pictures_.count(&sprite)) {
        return true;
    }
    if (!decodesInPieces(sprite)) {
        prepare(sprite);
        return true;
    }
    auto& decoding = decoding_[&sprite];
    if (!decoding) {
        decoding = std::make_unique<PictureDecoding>(sprite.file, opaqueFormat());
    }
    if (!decoding->step(deadline)) {
        return false;
    }
    const std::unique_ptr<PictureDecoding> done = std::move(decoding);
    decoding_.erase(&sprite);
    finishDecode(sprite, *done).lastUse = frame_;
    return true;
}

void TextureCache::adopt(const Sprite& sprite, std::unique_ptr<PictureDecoding> decoding) {
    if (decoding && !pictures_.count(&sprite)) {
        decoding_[&sprite] = std::move(decoding);
    }
}

TextureCache::Picture& TextureCache::decode(const Sprite& sprite) {
    if (sprite.width <= 0) {
        ++decodes_;
        return pictures_[&sprite] =
                   Picture{}; // refused when the library was opened, and logged then
    }
    std::unique_ptr<PictureDecoding> decoding;
    if (auto it = decoding_.find(&sprite); it != decoding_.end()) {
        decoding = std::move(it->second);
        decoding_.erase(it);
    } else {
        decoding = std::make_unique<PictureDecoding>(sprite.file, opaqueFormat());
    }
    decoding->step(std::chrono::steady_clock::time_point::max());
    return finishDecode(sprite, *decoding);
}

TextureCache::Picture& TextureCache::finishDecode(const Sprite& sprite, PictureDecoding& decoding) {
    ++decodes_;
    redecodes_ += everDecoded_.insert(&sprite).second ? 0 : 1;
    const auto started = std::chrono::steady_clock::now();
    Picture picture;
    std::string why;
    SDL_Surface* argb = decoding.take(why);
    if (argb) {
        picture.opaque = decoding.opaque() || everyPixelOpaque(*argb);
        picture.texture = textureFrom(argb, picture.opaque, why);
    }
    if (!picture.texture) {
        logOnce("texture:" + sprite.name, LogLevel::Error,
                "cannot load picture " + sprite.file.string() + ": " + why);
    } else {
        picture.bytes = static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h) * 4;
    }
    SDL_FreeSurface(argb);
    pictureBytes_ += picture.bytes;
    const double seconds =
        decoding.seconds() +
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double bytes = static_cast<double>(sprite.width) * sprite.height * 4.0;
    decodeSeconds_ += seconds;
    decodedBytes_ += bytes;
    constexpr double kLargeBytes = 256.0 * 256.0 * 4.0;
    constexpr std::size_t kLargeRates = 9;
    if (picture.texture && bytes >= kLargeBytes) {
        if (largeRates_.size() < kLargeRates) {
            largeRates_.push_back(seconds / bytes);
        } else {
            largeRates_[nextLargeRate_++ % kLargeRates] = seconds / bytes;
        }
    }
    return pictures_[&sprite] = picture;
}

std::uint32_t TextureCache::opaqueFormat() const {
    // Opaque pictures are kept in the screen's format where copies are made (textureFrom).
    return sizedCopies_ ? screenFormat_ : Uint32{SDL_PIXELFORMAT_ARGB8888};
}

SDL_Texture* TextureCache::textureFrom(SDL_Surface* argb, bool opaque, std::string& why) {
    SDL_Texture* texture = nullptr;
    if (opaque && sizedCopies_ && screenFormat_ != SDL_PIXELFORMAT_ARGB8888 &&
        argb->format->format != screenFormat_) {
        // In the screen's own format an upright copy of it is a plain copy of rows.
        if (SDL_Surface* own = SDL_ConvertSurfaceFormat(argb, screenFormat_, 0)) {
            texture = streamingTexture(own);
            if (!texture) {
                texture = SDL_CreateTextureFromSurface(renderer_, own);
            }
            SDL_FreeSurface(own);
        }
    }
    if (!texture) {
        texture = streamingTexture(argb);
    }
    if (!texture) {
        texture = SDL_CreateTextureFromSurface(renderer_, argb);
    }
    if (!texture) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The drawer copies a fully opaque picture without blending when it is not faded:
    // the same pixels, and in software a plain copy instead of a per-pixel blend.
    if (opaque) {
        SDL_SetTextureUserData(texture, &opaqueMarker);
    }
    return texture;
}

SDL_Texture* TextureCache::streamingTexture(SDL_Surface* surface) {
    // Where copies at the drawn size are made, they are scaled from the picture's own pixels,
    // which SDL's software renderer lends in place for a streaming texture only.
    if (!sizedCopies_) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, surface->format->format,
                                             SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    return texture;
}

bool TextureCache::scaleInto(SDL_Texture* picture, int width, int height, const PixelRect& region,
                             SDL_Texture* target) {
    int access = 0;
    Uint32 format = 0;
    Uint32 targetFormat = 0;
    PixelRows from;
    SDL_QueryTexture(picture, &format, &access, &from.width, &from.height);
    SDL_QueryTexture(target, &targetFormat, nullptr, nullptr, nullptr);
    if (access != SDL_TEXTUREACCESS_STREAMING || format != targetFormat ||
        SDL_BYTESPERPIXEL(format) != 4) {
        return false;
    }
    // Locking a streaming texture of the software renderer reads or writes its pixels in
    // place: nothing is copied, and nothing needs writing back.
    if (SDL_LockTexture(picture, nullptr, &from.pixels, &from.pitch) != 0) {
        return false;
    }
    PixelRows to{nullptr, region.width, region.height, 0};
    const SDL_Rect part{0, 0, region.width, region.height};
    const bool locked = SDL_LockTexture(target, &part, &to.pixels, &to.pitch) == 0;
    if (locked) {
        scaleNearestPart(from, width, height, region.x, region.y, to);
        SDL_UnlockTexture(target);
    }
    SDL_UnlockTexture(picture);
    return locked;
}

const TextureCache::SizedCopy* TextureCache::throughScratch(const Picture& picture, int width,
                                                            int height, const PixelRect& region) {
    Uint32 format = 0;
    SDL_QueryTexture(picture.texture, &format, nullptr, nullptr, nullptr);
    Scratch* scratch = nullptr;
    for (Scratch& s : scratches_) {
        scratch = s.format == format ? &s : scratch;
    }
    if (!scratch || scratch->width < region.width || scratch->height < region.height) {
        if (!scratch) {
            scratch = &scratches_.emplace_back();
            scratch->format = format;
        } else {
            SDL_DestroyTexture(scratch->copy.texture);
        }
        // As large as the screen shows, which holds any part of a picture drawn on it.
        scratch->width = std::max(region.width, output_.visible.width);
        scratch->height = std::max(region.height, output_.visible.height);
        scratch->copy.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING,
                                                  scratch->width, scratch->height);
        scratch->copy.bytes = static_cast<std::size_t>(scratch->width) * scratch->height * 4;
        if (scratch->copy.texture) {
            SDL_SetTextureBlendMode(scratch->copy.texture, SDL_BLENDMODE_BLEND);
        }
    }
    if (!scratch->copy.texture ||
        !scaleInto(picture.texture, width, height, region, scratch->copy.texture)) {
        return nullptr;
    }
    // Shared by opaque and see-through pictures of one format: each draw sets its own way.
    SDL_SetTextureUserData(scratch->copy.texture, picture.opaque ? &opaqueMarker : nullptr);
    SDL_SetTextureBlendMode(scratch->copy.texture, SDL_BLENDMODE_BLEND);
    scratch->copy.region = region;
    scratch->copy.lastUse = frame_;
    return &scratch->copy;
}

SDL_Texture* TextureCache::makeCopy(SDL_Texture* picture, bool opaque, int width, int height,
                                    const PixelRect& region) {
    // Scaled straight from the picture's pixels, only the part kept: SDL's own drawing would
    // first scale the whole picture into a temporary surface as large as it is drawn.
    Uint32 own = 0;
    SDL_QueryTexture(picture, &own, nullptr, nullptr, nullptr);
    if (SDL_Texture* copy = SDL_CreateTexture(renderer_, own, SDL_TEXTUREACCESS_STREAMING,
                                              region.width, region.height)) {
        if (scaleInto(picture, width, height, region, copy)) {
            SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
            if (opaque) {
                SDL_SetTextureUserData(copy, &opaqueMarker);
            }
            return copy;
        }
        SDL_DestroyTexture(copy);
    }
    const Uint32 format = opaque ? screenFormat_ : Uint32{SDL_PIXELFORMAT_ARGB8888};
    SDL_Texture* copy =
        SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, region.width, region.height);
    if (!copy) {
        return nullptr;
    }
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, copy) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    // Scaled by the same blitter, with the same filtering, as drawing it directly would; the
    // alpha is copied as it is, and the tint is left for each draw.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(picture, &r, &g, &b);
    SDL_GetTextureAlphaMod(picture, &a);
    SDL_GetTextureBlendMode(picture, &mode);
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{-region.x, -region.y, width, height};
    SDL_RenderCopy(renderer_, picture, nullptr, &whole);
    SDL_SetRenderTarget(renderer_, before);
    SDL_SetTextureColorMod(picture, r, g, b);
    SDL_SetTextureAlphaMod(picture, a);
    SDL_SetTextureBlendMode(picture, mode);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    if (opaque) {
        SDL_SetTextureUserData(copy, &opaqueMarker);
    }
    return copy;
}

const TextureCache::SizedCopy* TextureCache::sizedCopy(const Sprite& sprite, int width, int height,
                                                       const PixelRect& needed) {
    if (!sizedCopies_) {
        return nullptr;
    }
    auto picture = pictures_.find(&sprite);
    if (picture == pictures_.end() || !picture->second.texture) {
        return nullptr;
    }
    const PixelRect whole{0, 0, width, height};
    const PixelRect want = whole.intersect(needed);
    if (want.empty()) {
        return nullptr;
    }
    const auto key = std::make_tuple(&sprite, width, height);
    askedNow_.insert(key);
    auto it = copies_.find(key);
    if (it != copies_.end() && (!it->second.texture || it->second.region.contains(want))) {
        it->second.lastUse = frame_;
        if (it->second.texture) {
            return &it->second;
        }
        // A copy that failed is not retried.
        return throughScratch(picture->second, width, height, want);
    }
    // Cropped to what the screen shows at first; a picture that moves to show more is then
    // held whole, so it is copied at most twice.
    const PixelRect region = it == copies_.end() ? want : whole;
    const auto area = [](const PixelRect& r) {
        return static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    };
    // A picture whose drawn size changes from frame to frame (a zoom, a shake, a pop-in) is
    // scaled into the one reused buffer until its size holds for a frame: a copy at each
    // passing size would be made once and never drawn again. So is a picture blown up far
    // past the screen, rather than held whole, and one the copies' budget has no room for.
    const bool settled = askedBefore_.count(key) > 0;
    const bool tooLarge = area(region) > 4 * std::max<std::size_t>(area(output_.visible), 1);
    if (settled && !tooLarge && it != copies_.end()) {
        // The copy held too little of the picture: the whole one replaces it.
        SDL_DestroyTexture(it->second.texture);
        pictureBytes_ -= it->second.bytes;
        copyBytes_ -= it->second.bytes;
        copies_.erase(it);
    }
    if (!settled || tooLarge || !roomForCopy(area(region) * 4)) {
        if (const SizedCopy* scratch = throughScratch(picture->second, width, height, want)) {
            return scratch;
        }
        if (!settled || tooLarge) {
            return nullptr; // SDL scales it this frame
        }
    }
    SizedCopy copy;
    copy.texture = makeCopy(picture->second.texture, picture->second.opaque, width, height, region);
    if (!copy.texture) {
        logOnce("copy:" + sprite.name, LogLevel::Warning,
                "picture " + sprite.name + " is drawn scaled: " + SDL_GetError());
    }
    copy.region = region;
    copy.bytes = copy.texture ? static_cast<std::size_t>(area(region)) * 4 : 0;
    copy.lastUse = frame_;
    pictureBytes_ += copy.bytes;
    copyBytes_ += copy.bytes;
    auto& added = copies_[key] = copy;
    return added.texture ? &added : nullptr;
}

const TextureCache::Output& TextureCache::beginFrame() {
    if (!sizedCopies_) {
        return output_;
    }
    Output now;
    SDL_RenderGetScale(renderer_, &now.scaleX, &now.scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    // SDL reports the viewport in units before scaling, so it is multiplied back: 1280 wide at
    // scale 1.5 gives 1920 output pixels.
    now.visible = {0, 0, static_cast<int>(std::lround(viewport.w * now.scaleX)),
                   static_cast<int>(std::lround(viewport.h * now.scaleY))};
    if (!(now == output_)) {
        dropCopies(nullptr); // made for the old size: they would never be drawn again
        output_ = now;
    }
    return output_;
}

bool TextureCache::roomForCopy(std::size_t bytes) {
    if (copyBytes_ + bytes <= copyBudgetBytes_) {
        return true;
    }
    // The least recently drawn copies make room, never one this frame has drawn.
    std::vector<std::pair<std::uint64_t, std::tuple<const Sprite*, int, int>>> byAge;
    for (const auto& [key, copy] : copies_) {
        if (copy.lastUse < frame_) {
            byAge.emplace_back(copy.lastUse, key);
        }
    }
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [lastUse, key] : byAge) {
        if (copyBytes_ + bytes <= copyBudgetBytes_) {
            break;
        }
        auto it = copies_.find(key);
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
        }
        pictureBytes_ -= it->second.bytes;
        copyBytes_ -= it->second.bytes;
        copies_.erase(it);
    }
    return copyBytes_ + bytes <= copyBudgetBytes_;
}

void TextureCache::dropCopies(const Sprite* sprite) {
    if (!sprite) {
        for (Scratch& s : scratches_) {
            SDL_DestroyTexture(s.copy.texture);
        }
        scratches_.clear();
    }
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (sprite && std::get<0>(it->first) != sprite) {
            ++it;
            continue;
        }
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
        }
        pictureBytes_ -= it->second.bytes;
        copyBytes_ -= it->second.bytes;
        it = copies_.erase(it);
    }
}

void TextureCache::trim(const std::vector<const Sprite*>& keep) {
    const std::set<const Sprite*> kept(keep.begin(), keep.end());
    // A picture part decoded ahead that the new scene does not show is begun again if it is
    // wanted later: it holds a whole picture's pixels meanwhile.
    for (auto it = decoding_.begin(); it != decoding_.end();) {
        it = kept.count(it->first) ? std::next(it) : decoding_.erase(it);
    }
    if (pictureBytes_ <= budgetBytes_) {
        return;
    }
    // Copies at a drawn size go first at equal age: they are quick to make again.
    struct Candidate {
        std::uint64_t lastUse;
        bool picture;
        std::tuple<const Sprite*, int, int> key;
        bool operator<(const Candidate& o) const {
            return std::tie(lastUse, picture, key) < std::tie(o.lastUse, o.picture, o.key);
        }
    };
    std::vector<Candidate> byAge;
    for (const auto& [sprite, picture] : pictures_) {
        if (!kept.count(sprite)) {
            byAge.push_back({picture.lastUse, true, {sprite, 0, 0}});
        }
    }
    for (const auto& [key, copy] : copies_) {
        byAge.push_back({copy.lastUse, false, key});
    }
    std::sort(byAge.begin(), byAge.end());
    for (const Candidate& c : byAge) {
        if (pictureBytes_ <= budgetBytes_) {
            break;
        }
        if (!c.picture) {
            auto copy = copies_.find(c.key);
            if (copy != copies_.end()) {
                if (copy->second.texture) {
                    SDL_DestroyTexture(copy->second.texture);
                }
                pictureBytes_ -= copy->second.bytes;
                copyBytes_ -= copy->second.bytes;
                copies_.erase(copy);
            }
            continue;
        }
        const Sprite* sprite = std::get<0>(c.key);
        dropCopies(sprite);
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
    // The result follows the map's key order, not the order of drawing.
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
    // Null is stored as well, so a missing font file is tried once for each size and weight.
    fonts_[key] = f;
    return f;
}

SDL_Texture* TextureCache::textTexture(SDL_Surface* argb) {
    for (auto spare = spareTexts_.begin(); spare != spareTexts_.end(); ++spare) {
        Uint32 format = 0;
        SDL_QueryTexture(spare->texture, &format, nullptr, nullptr, nullptr);
        // Size and format must match exactly, because the update overwrites the full texture and
        // no pixels of the old text may remain.
        if (spare->w == argb->w && spare->h == argb->h && format == argb->format->format) {
            SDL_Texture* texture = spare->texture;
            // The handle is taken out first, since erasing invalidates the iterator. From here the
            // texture is no longer a spare, so endFrame will not destroy it.
            spareTexts_.erase(spare);
            if (SDL_UpdateTexture(texture, nullptr, argb->pixels, argb->pitch) == 0) {
                return texture;
            }
            SDL_DestroyTexture(texture);
            // After a failed update the search stops and a new texture is made below.
            break;
        }
    }
    // Made in the text's own format, so a later text of the same size can be written into it.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, argb->format->format,
                                             SDL_TEXTUREACCESS_STATIC, argb->w, argb->h);
    if (!texture) {
        return SDL_CreateTextureFromSurface(renderer_, argb);
    }
    if (SDL_UpdateTexture(texture, nullptr, argb->pixels, argb->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return SDL_CreateTextureFromSurface(renderer_, argb);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SDL_Texture* TextureCache::text(const std::string& text, int pixelSize, bool bold, int& w, int& h) {
    const auto key = std::make_tuple(text, pixelSize, bold);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TTF_Font* f = font(pixelSize, bold);
        // On each null return w and h are left untouched, so the caller must check the texture
        // before using them.
        if (!f || text.empty()) {
            return nullptr;
        }
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) {
            return nullptr;
        }
        TextEntry entry;
        entry.texture = textTexture(surface);
        entry.w = surface->w;
        entry.h = surface->h;
        SDL_FreeSurface(surface);
        if (!entry.texture) {
            return nullptr;
        }
        it = texts_.emplace(key, entry).first;
    }
    // Keeps the entry through the next endFrame; without it a label still on screen would be made
    // a spare and could be overwritten by another text.
    it->second.used = true;
    w = it->second.w;
    h = it->second.h;
    return it->second.texture;
}

void TextureCache::endFrame() {
    ++frame_;
    askedBefore_.swap(askedNow_);
    askedNow_.clear();
    for (const TextEntry& spare : spareTexts_) {
        SDL_DestroyTexture(spare.texture);
    }
    spareTexts_.clear();
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            spareTexts_.push_back(it->second);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace engine
