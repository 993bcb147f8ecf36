// Switching scenes in a real window, as a player moving between the screens sees it: the frame
// that asks for the scene (and loads it at its end), then the new scene's first frames, each
// with its present. Drawn with the window's own renderer: under Xvfb (DISPLAY set) or SDL's
// offscreen driver, that is SDL's software renderer, as on a machine without a graphics card.
//
// One benchmark per scene of the asset folder, each switching from the main menu (FirstScene;
// Settings for FirstScene itself) and back, on one engine for all its iterations. Every
// screen is shown for half a second before the next switch, with each frame's spare time
// handed to the engine as the window's loop does (the frames of the switch too). Time is the
// longest of the switch frame and the frames after it up to the new scene's third drawn frame
// (a frame whose pictures are still being decoded is held: not drawn, the window showing the
// last frame); first_ms is that figure for the engine's first visit of the scene, when none of
// its pictures has been seen yet, and held_frames the frames held on that visit; decodes and
// redecodes count the pictures decoded over all the visits and those decoded a second time. A frame
// of 60 Hz has 16.7 ms: anything past 25 ms is a visible stall.
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Store.h"
#include "support/WindowGame.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kFramesAfter = 3;
/// Half a second on a screen before going on: a quick player's tap.
constexpr int kMenuFrames = 30;

struct SwitchingGame : bench_support::WindowGame {
    /// One frame and its spare time, as the window's loop runs them; the frame's milliseconds.
    double frameAndIdle() {
        const auto start = Clock::now();
        const double ms = frame();
        engine->idle(start + std::chrono::microseconds(16667 - 2000));
        return ms;
    }

    /// Asks for `scene` and runs until its third drawn frame; the longest frame in
    /// milliseconds, and in `held` the frames that were not drawn.
    double switchTo(const std::string& scene, std::uint64_t& held) {
        auto* render = engine->system<engine::RenderSystem>();
        const std::uint64_t heldBefore = render->heldFrames();
        engine->loadScene(scene);
        double worst = frameAndIdle();
        // A second's worth of frames at most, should something keep the scene from showing.
        for (int drawn = 0, i = 0; drawn < kFramesAfter && i < 60; ++i) {
            const std::uint64_t before = render->heldFrames();
            worst = std::max(worst, frameAndIdle());
            drawn += render->heldFrames() == before ? 1 : 0;
        }
        held = render->heldFrames() - heldBefore;
        return worst;
    }
};

bool openWindowGame(SwitchingGame& game, std::string& error) {
    if (!game.open(error)) {
        return false;
    }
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
    SwitchingGame game;
    std::string error;
    if (!openWindowGame(game, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string menu = scene == "FirstScene" ? "Settings" : "FirstScene";
    game.engine->loadSceneNow(menu);
    game.show(kMenuFrames);
    double first = -1.0;
    std::uint64_t firstHeld = 0;
    for (auto _ : state) {
        std::uint64_t held = 0;
        const double worst = game.switchTo(scene, held);
        state.SetIterationTime(worst / 1e3);
        if (first < 0.0) {
            first = worst;
            firstHeld = held;
        }
        state.PauseTiming();
        game.show(kMenuFrames);
        game.switchTo(menu, held);
        game.show(kMenuFrames);
        state.ResumeTiming();
    }
    state.counters["first_ms"] = first;
    state.counters["held_frames"] = static_cast<double>(firstHeld);
    // Pictures decoded again after the budget let them go: each is a held frame or a longer
    // spare time on a repeated visit.
    const auto* render = game.engine->system<engine::RenderSystem>();
    if (const engine::TextureCache* cache = render ? render->windowCache() : nullptr) {
        state.counters["redecodes"] = static_cast<double>(cache->redecodes());
        state.counters["decodes"] = static_cast<double>(cache->decodes());
    }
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
