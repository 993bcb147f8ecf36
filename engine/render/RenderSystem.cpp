#include "engine/render/RenderSystem.h"

#include "engine/core/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenLocator.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {
namespace {

class RenderScreenshotter : public Screenshotter {
  public:
    RenderScreenshotter(EngineContext& engine, RenderSystem& system)
        : engine_(engine), system_(system) {}
    bool screenshot(const std::string& file, std::string& error) override {
        return system_.screenshot(engine_, file, error);
    }

  private:
    EngineContext& engine_;
    RenderSystem& system_;
};

} // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

void RenderSystem::draw(EngineContext& engine) {
    RenderTarget* target = engine.service<RenderTarget>();
    if (!target) {
        return;
    }
    if (target != windowTarget_ || !windowCache_) {
        windowTarget_ = target;
        windowCache_ =
            std::make_unique<TextureCache>(target->renderer(), engine.assets().root() / "fonts");
    }
    Screen screen = screenOf(engine);
    screen.width = target->width();
    screen.height = target->height();
    drawScene(engine, *windowCache_, screen);
}

void RenderSystem::sceneUnloading(EngineContext&) {
    // Pictures of the old scene are mostly not needed by the next one; reload on demand keeps
    // memory flat on a phone.
    windowCache_.reset();
}

bool RenderSystem::screenshot(EngineContext& engine, const std::string& file, std::string& error) {
    const Screen& screen = screenOf(engine);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        error = std::string("cannot make a picture: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    bool ok = renderer != nullptr;
    if (ok) {
        {
            TextureCache cache(renderer, engine.assets().root() / "fonts");
            drawScene(engine, cache, screen);
            SDL_RenderFlush(renderer);
        }
        SDL_DestroyRenderer(renderer);
        // An RGB surface has no alpha to come out half-transparent in the file.
        ok = IMG_SavePNG(surface, file.c_str()) == 0;
        if (!ok) {
            error = "cannot write " + file + ": " + IMG_GetError();
        }
    } else {
        error = std::string("cannot draw offscreen: ") + SDL_GetError();
    }
    SDL_FreeSurface(surface);
    return ok;
}

void installRenderSystem(EngineContext& engine) {
    auto& system = static_cast<RenderSystem&>(engine.addSystem(std::make_unique<RenderSystem>()));
    engine.setService<Screenshotter>(std::make_shared<RenderScreenshotter>(engine, system));
}

} // namespace engine
