// Textures of one SDL renderer: pictures loaded on first use, and text rendered with SDL_ttf
// and kept while it is drawn every frame (labels rarely change).
#pragma once

#include "engine/core/Math.h"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct Sprite;

class TextureCache {
  public:
    TextureCache(SDL_Renderer* renderer, std::filesystem::path fontDir);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    /// The picture's texture, or null (logged once) if its file cannot be read.
    SDL_Texture* texture(const Sprite& sprite);

    /// A texture with the text in white (tint it when drawing), its size in pixels in `w`/`h`.
    SDL_Texture* text(const std::string& text, int pixelSize, bool bold, int& w, int& h);

    /// Drops text textures not used since the last call (called once per drawn frame).
    void endFrame();

  private:
    TTF_Font* font(int pixelSize, bool bold);

    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        bool used = false;
    };

    SDL_Renderer* renderer_;
    std::filesystem::path fontDir_;
    std::map<const Sprite*, SDL_Texture*> pictures_;
    std::map<std::tuple<std::string, int, bool>, TextEntry> texts_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

} // namespace engine
