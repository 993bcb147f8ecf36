// Textures of one SDL renderer: decoded pictures, and text rendered with SDL_ttf and kept
// while it is drawn every frame (labels rarely change).
//
// Pictures are decoded once and kept across scene loads: UI pieces, fighter parts and icons
// are shared by many scenes, and decoding a PNG costs far more than drawing it. A scene's
// pictures are decoded when it loads (`prepare`), not in its first frame; at each load the
// least recently drawn pictures that the new scene does not need are dropped until the cache
// fits its memory budget.
#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Sprite;

class TextureCache {
  public:
    /// Bytes of decoded pictures (4 a pixel) kept across scene loads. The running scene's own
    /// pictures always stay, whatever their size.
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{96} << 20;

    TextureCache(SDL_Renderer* renderer, std::filesystem::path fontDir,
                 std::size_t budgetBytes = kDefaultBudgetBytes);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    /// The picture's texture, or null (logged once) if its file cannot be read. Decodes it
    /// if it was not prepared.
    SDL_Texture* texture(const Sprite& sprite);
    /// Decodes the picture now unless it is cached, so that drawing it never has to.
    void prepare(const Sprite& sprite);
    /// Drops the least recently drawn pictures, except those in `keep`, until the decoded
    /// pictures fit the budget.
    void trim(const std::vector<const Sprite*>& keep);
    /// The pictures drawn since the last call, each once (what the running scene needed).
    std::vector<const Sprite*> takeDrawn();

    /// Bytes of the decoded pictures held, and the budget they are trimmed to.
    std::size_t pictureBytes() const { return pictureBytes_; }
    std::size_t budgetBytes() const { return budgetBytes_; }
    bool holds(const Sprite& sprite) const { return pictures_.count(&sprite) > 0; }
    /// Seconds decoding the picture is likely to take, from the pictures decoded so far.
    double decodeEstimate(const Sprite& sprite) const;
    /// How many pictures were decoded so far, and how many of them only when first drawn.
    std::size_t decodes() const { return decodes_; }
    std::size_t decodesWhileDrawing() const { return decodesWhileDrawing_; }

    /// A texture with the text in white (tint it when drawing), its size in pixels in `w`/`h`.
    SDL_Texture* text(const std::string& text, int pixelSize, bool bold, int& w, int& h);

    /// Drops text textures not used since the last call (called once per drawn frame).
    void endFrame();

  private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0; ///< frame count of the last draw
        bool drawn = false;        ///< since the last takeDrawn
    };

    TTF_Font* font(int pixelSize, bool bold);
    Picture& decode(const Sprite& sprite);

    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        bool used = false;
    };

    SDL_Renderer* renderer_;
    std::filesystem::path fontDir_;
    std::size_t budgetBytes_;
    std::map<const Sprite*, Picture> pictures_;
    std::size_t pictureBytes_ = 0;
    std::size_t decodes_ = 0;
    std::size_t decodesWhileDrawing_ = 0;
    std::uint64_t frame_ = 0;
    double decodeSeconds_ = 0.0;
    double decodedBytes_ = 0.0;
    std::map<std::tuple<std::string, int, bool>, TextEntry> texts_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

} // namespace engine
