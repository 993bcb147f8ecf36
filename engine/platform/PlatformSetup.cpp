#include "engine/platform/PlatformSetup.h"

#include "engine/platform/StopSignals.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPlatform.h"
#include "engine/platform/web/WebStartSteps.h"
#else
#include "engine/core/Assets.h"
#include "engine/platform/sdl/DesktopPlatform.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScenePictures.h"

#include <SDL.h>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#endif

namespace engine {
namespace {

/// Headless: frames run as fast as the machine allows, with the fixed frame time.
class HeadlessPlatform : public Platform {
  public:
    void run(Engine& engine, long frames) override {
        // Quit is checked before each frame, so a request made during the third of 10 frames lets
        // that one finish and stops the fourth.
        for (long i = 0; (frames < 0 || i < frames) && !engine.quitRequested(); ++i) {
            engine.runFrame();
        }
    }
};

#ifndef __EMSCRIPTEN__
/// The first scene's pictures, decoded on a second thread while the window opens (SDL's video
/// start mostly waits on the display server) and handed to the render system when the window
/// is open, so that the first frame only makes their textures. Each decoding is touched by
/// that thread alone until it is joined; the decoder logs nothing, its faults are told when
/// the picture is taken up.
class FirstPictures {
  public:
    FirstPictures(Engine& engine, const std::string& scene) : engine_(engine) {
        if (scene.empty() || !engine.system<RenderSystem>()) {
            return;
        }
        for (const Sprite* sprite : readScenePlan(engine.assets(), scene).shown) {
            if (sprite->width > 0 && engine.assetPresent(sprite->file)) {
                // The window's format is not known yet: XRGB is X11's and Wayland's.
                pictures_.emplace_back(sprite, std::make_unique<PictureDecoding>(
                                                   sprite->file, SDL_PIXELFORMAT_RGB888));
            }
        }
        if (pictures_.empty()) {
            return;
        }
        try {
            worker_ = std::thread([this] {
                for (auto& picture : pictures_) {
                    picture.second->step(std::chrono::steady_clock::time_point::max());
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: the first frame decodes them, as it would without.
        }
    }
    ~FirstPictures() {
        if (pictures_.empty()) {
            return;
        }
        if (worker_.joinable()) {
            worker_.join();
        }
        auto* render = engine_.system<RenderSystem>();
        for (auto& [sprite, decoding] : pictures_) {
            render->adoptDecoded(*sprite, std::move(decoding));
        }
    }
    FirstPictures(const FirstPictures&) = delete;
    FirstPictures& operator=(const FirstPictures&) = delete;

  private:
    Engine& engine_;
    std::vector<std::pair<const Sprite*, std::unique_ptr<PictureDecoding>>> pictures_;
    std::thread worker_;
};
#endif

} // namespace

void preparePlatformConfig(EngineConfig& config) {
#ifdef __EMSCRIPTEN__
    config.storeInOneFile = true;
#else
    (void)config;
#endif
}

void runInSteps(std::vector<StartStep> steps) {
#ifdef __EMSCRIPTEN__
    runWebStartSteps(std::move(steps));
#else
    for (auto& step : steps) {
        if (!step()) {
            return;
        }
    }
#endif
}

std::unique_ptr<Platform> createPlatform(Engine& engine, std::string& error,
                                         const std::string& firstScene) {
    auto platform = openPlatform(engine, error, firstScene);
    if (platform) {
        platform->openServices();
    }
    return platform;
}

std::unique_ptr<Platform> openPlatform(Engine& engine, std::string& error,
                                       const std::string& firstScene) {
    installEngineSystems(engine);
    // Before the window: SDL then leaves these signals to us.
    installStopSignals();
    engine.addSystem(makeStopSignalWatch());
    if (!engine.headless()) {
#ifdef __EMSCRIPTEN__
        (void)firstScene;
        return createWebPlatform(engine, error);
#else
        FirstPictures first(engine, firstScene);
        auto platform = createSdlWindowPlatform(engine, error);
        if (platform) {
            platform->openServices();
        }
        return platform;
#endif
    }
    return std::make_unique<HeadlessPlatform>();
}

} // namespace engine
