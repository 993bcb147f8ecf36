// Drawing as part of the frame: at frame end the scene is drawn into the platform's render
// target, if there is one. Headless runs have none and draw only when a screenshot is asked
// for, into an offscreen software renderer, so tests and soaks pay nothing for pictures.
#pragma once

#include "engine/core/EngineSystem.h"

#include <memory>
#include <string>

namespace engine {

class TextureCache;
class RenderTarget;

class RenderSystem : public EngineSystem {
  public:
    RenderSystem();
    ~RenderSystem() override;

    void draw(EngineContext& engine) override;
    void sceneUnloading(EngineContext& engine) override;

    /// Draws the current state offscreen at the game's screen size and writes it as a PNG.
    bool screenshot(EngineContext& engine, const std::string& file, std::string& error);

  private:
    std::unique_ptr<TextureCache> windowCache_;
    RenderTarget* windowTarget_ = nullptr;
};

} // namespace engine
