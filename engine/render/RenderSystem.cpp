#include "engine/render/RenderSystem.h"

#include "engine/core/Assets.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Screen.h"
#include "engine/core/FileWrite.h"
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

namespace {

/// Appends what SDL writes to the std::string behind the stream.
size_t SDLCALL appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}

/// The surface as PNG bytes.
bool encodePng(SDL_Surface* surface, std::string& png) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = &appendToString;
    stream->close = [](SDL_RWops* s) {
        SDL_FreeRW(s);
        return 0;
    };
    stream->hidden.unknown.data1 = &png;
    return IMG_SavePNG_RW(surface, stream, /*freedst=*/1) == 0;
}

} // namespace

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
        // An RGB surface has no alpha to come out half-transparent in the file. The picture is
        // made in memory and written in one checked step.
        std::string png;
        ok = encodePng(surface, png);
        if (!ok) {
            error = "cannot make " + file + ": " + IMG_GetError();
        } else {
            ok = writeWholeFile(file, png, error);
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
