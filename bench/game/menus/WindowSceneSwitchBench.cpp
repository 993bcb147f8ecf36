// Switching scenes in a real window, as a player moving between the screens sees it: the frame
// that asks for the scene (and loads it at its end), then the new scene's first frames, each
// with its present. Drawn with the window's own renderer: under Xvfb (DISPLAY set) or SDL's
// offscreen driver, that is SDL's software renderer, as on a machine without a graphics card.
//
// One benchmark per scene of the asset folder, each switching from the main menu (FirstScene;
// Settings for FirstScene itself) and back, on one engine for all its iterations. Every
// screen is shown for half a second before the next switch, with each frame's spare time
// handed to the engine as the window's loop does. Time is the
// longest of the switch frame and the three frames after it; first_ms is that figure for the
// engine's first visit of the scene, when none of its pictures has been seen yet. A frame of
// 60 Hz has 16.7 ms: anything past 25 ms is a visible stall.
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSetup.h"
#include "engine/render/RenderTarget.h"
#include "engine/runtime/Engine.h"
#include "engine/services/HeadlessVideoPlayer.h"
#include "engine/storage/Store.h"
#include "game/GameComponents.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFramesAfter = 3;
/// Half a second on a screen before going on: a quick player's tap.
constexpr int kMenuFrames = 30;

struct WindowGame {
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

    /// Asks for `scene` and runs until its third frame; the longest frame in milliseconds.
    double switchTo(const std::string& scene) {
        engine->loadScene(scene);
        double worst = frame();
        for (int i = 0; i < kFramesAfter; ++i) {
            worst = std::max(worst, frame());
        }
        return worst;
    }
};

bool openWindowGame(WindowGame& game, std::string& error) {
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::setLogLevel(engine::LogLevel::Error);
    game::registerGameComponents();
    engine::EngineConfig config;
    config.assetDir = BB_TEST_ASSET_DIR;
    config.headless = false;
    game.engine = std::make_unique<engine::Engine>(config);
    game.platform = engine::createPlatform(*game.engine, error);
    if (!game.platform) {
        return false;
    }
    // The film would hold the loop for its whole length.
    game.engine->setService<engine::VideoPlayer>(
        std::make_shared<engine::HeadlessVideoPlayer>(game.engine->assets().root()));
    // A campaign under way, so the map and the selection screens have something to show.
    engine::Store& store = game.engine->store();
    store.setString("Party", "Democratic");
    store.setInt("ArcadeChosen", 1);
    store.setInt("ArcadeFighterChoose", 2);
    store.setFloat("FightOne", 61.5f);
    store.setString("SoundOFFON", "OFF");
    store.setInt("Tutorial", 1);
    return true;
}

void BM_WindowSceneSwitch(benchmark::State& state, const std::string& scene) {
    WindowGame game;
    std::string error;
    if (!openWindowGame(game, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string menu = scene == "FirstScene" ? "Settings" : "FirstScene";
    game.engine->loadSceneNow(menu);
    game.show(kMenuFrames);
    double first = -1.0;
    for (auto _ : state) {
        const double worst = game.switchTo(scene);
        state.SetIterationTime(worst / 1e3);
        if (first < 0.0) {
            first = worst;
        }
        state.PauseTiming();
        game.show(kMenuFrames);
        game.switchTo(menu);
        game.show(kMenuFrames);
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first;
}

/// Every scene of the built asset folder gets its benchmark.
bool registerEveryScene() {
    const std::filesystem::path folder = std::filesystem::path(BB_TEST_ASSET_DIR) / "scenes";
    std::vector<std::string> scenes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") {
            scenes.push_back(entry.path().stem().string());
        }
    }
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& scene : scenes) {
        benchmark::RegisterBenchmark(
            ("BM_WindowSceneSwitch/" + scene).c_str(),
            [scene](benchmark::State& s) { BM_WindowSceneSwitch(s, scene); })
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}

const bool registered = registerEveryScene();

} // namespace
