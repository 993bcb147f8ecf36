// Drawing as part of the frame: at frame end the scene is drawn into the platform's render
// target, if there is one. Headless runs have none and draw only when a screenshot is asked
// for, into an offscreen software renderer, so tests and soaks pay nothing for pictures.
//
// With a render target, a scene's pictures are decoded when the scene loads: those its data
// names (`scenePictures`) and those it drew on earlier visits, so no frame of the scene waits
// for a PNG. Decoded pictures stay across loads within the texture cache's budget. In a
// window's spare time between frames the pictures of the other scenes are decoded ahead (as
// long as the budget allows), so a scene seen for the first time does not wait either.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class TextureCache;
class RenderTarget;
struct Sprite;

class RenderSystem : public EngineSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    void draw(EngineContext& engine) override;
    void sceneUnloading(EngineContext& engine) override;
    void sceneLoaded(EngineContext& engine) override;
    void idle(EngineContext& engine, std::chrono::steady_clock::time_point deadline) override;

    /// Drops every texture (the platform does this before its renderer goes).
    void dropTextures();
    /// The window's texture cache, or null before anything was drawn or prepared.
    TextureCache* windowCache() const { return windowCache_.get(); }

    /// Writes the last drawn frame as a PNG at the game's screen size: the kept picture of
    /// the last frame if its end changed what is shown, else the world as it stands, which is
    /// what that frame drew.
    bool screenshot(EngineContext& engine, const std::string& file, std::string& error);
    /// Keeps, from now on, the picture of each frame whose end removes objects or loads a
    /// scene (drawn offscreen before the change).
    void keepLastFrame() { keepFrames_ = true; }

  private:
    /// The cache of the platform's render target, made or remade for it; null headless.
    TextureCache* cacheFor(EngineContext& engine);

    /// Adds the next scene's plan to the pictures decoded ahead; false when every scene is in.
    bool planAhead(EngineContext& engine);

    /// Draws the world as it stands now onto the offscreen canvas; false with `error` set.
    bool drawOffscreen(EngineContext& engine, std::string& error);
    void closeCanvas();

    std::unique_ptr<TextureCache> windowCache_;
    DrawList windowList_;
    /// Pictures to decode in spare time, in order: the running scene's hidden ones, then
    /// those of the scenes it names, then every other scene's; each scene's choices last.
    std::vector<const Sprite*> ahead_;
    std::size_t aheadNext_ = 0;
    std::vector<std::string> scenesToPlan_;
    std::size_t scenesPlanned_ = 0;
    std::vector<const Sprite*> choicesAhead_;
    /// What each scene drew on its earlier visits, by scene name.
    std::map<std::string, std::vector<const Sprite*>> drawnByScene_;
    RenderTarget* windowTarget_ = nullptr;
    bool keepFrames_ = false;
    // The offscreen canvas for screenshots, kept between them so its textures are loaded once
    // per scene. It holds frame `keptFrame_`'s picture, or (0) the world when last drawn.
    SDL_Surface* canvas_ = nullptr;
    SDL_Renderer* canvasRenderer_ = nullptr;
    std::unique_ptr<TextureCache> canvasCache_;
    DrawList canvasList_;
    std::uint64_t keptFrame_ = 0;
};

} // namespace engine
