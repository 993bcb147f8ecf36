// The game in a real window, as the window benchmarks run it: drawn with the window's own
// renderer (under Xvfb, DISPLAY set, or SDL's offscreen driver that is SDL's software
// renderer, as on a machine without a graphics card), sound on the dummy driver, the film
// replaced by its headless stand-in (it would hold the loop for its whole length).
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSetup.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Engine.h"
#include "engine/services/HeadlessVideoPlayer.h"
#include "game/GameComponents.h"
#include "game/shell/BindingDefaults.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace bench_support {

struct WindowGame {
    using Clock = std::chrono::steady_clock;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Platform> platform;

    /// One frame as the window's loop runs it (events, the frame, the present); milliseconds.
    double frame() {
        const auto t0 = Clock::now();
        SDL_PumpEvents();
        engine->runFrame(kFrameSeconds);
        if (auto* target = engine->service<engine::RenderTarget>()) {
            SDL_RenderPresent(target->renderer());
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }

    /// Shows the running scene for `frames` frames, handing each frame's spare time to the
    /// engine as the window's loop does (without sleeping it away).
    void show(int frames) {
        for (int i = 0; i < frames; ++i) {
            const auto start = Clock::now();
            frame();
            engine->idle(start + std::chrono::microseconds(16667 - 2000));
        }
    }

    /// Opens the window on the built assets; false with `error` set if there is no display.
    bool open(std::string& error) {
        if (!std::getenv("DISPLAY")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::setLogLevel(engine::LogLevel::Error);
        game::registerGameComponents();
        if (!game::BindingDefaults::install(BB_TEST_ASSET_DIR, error)) {
            return false;
        }
        engine::EngineConfig config;
        config.assetDir = BB_TEST_ASSET_DIR;
        config.headless = false;
        engine = std::make_unique<engine::Engine>(config);
        platform = engine::createPlatform(*engine, error);
        if (!platform) {
            return false;
        }
        engine->setService<engine::VideoPlayer>(
            std::make_shared<engine::HeadlessVideoPlayer>(engine->assets().root()));
        return true;
    }
};

} // namespace bench_support
