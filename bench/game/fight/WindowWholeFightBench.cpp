// A whole fight in a real window, reached as a player reaches it: the arena chooser shown for a
// second with the player stepping to arena 7, then "Fight" (the loading notice shows while the
// fight scene loads), then every frame of the fight to two seconds after the end panel shows:
// the fighting, the knock-out (its banner and the camera's push-in), and the results panel
// appearing. Every frame is timed as the window's loop runs it (events, the frame with its
// drawing, the present), in processor time and in wall time, and its spare time is handed to
// the engine as the window's loop does.
//
// - BM_WindowWholeFight/0: SDL's software renderer (a machine without a graphics card).
// - BM_WindowWholeFight/1: the accelerated renderer, taken even where GL runs on the
//   processor (needs a display with GL, such as Xvfb's); skipped where there is none.
//
// Counters: worst_cpu_ms and worst_ms over the fight's frames; ko_worst_cpu_ms over the frames
// from the knock-out on (push-in, banner, results panel); median_cpu_ms; load_cpu_ms, the
// frame whose end loads the fight (behind the loading notice); peak_rss_mb, the process's peak
// resident memory from the chooser to the end (reset at the start, so each renderer reports
// its own); copies_mb, what the copies at the drawn size held at the end; decodes, the
// pictures decoded from the chooser on, and redecodes, those of them decoded a second time.
// Target: no frame over 8 ms of processor time, and peak_rss_mb at most 80 with the software
// renderer.
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureCache.h"
#include "game/fight/CharacterSounds.h"
#include "game/fight/GameManager.h"
#include "game/menus/ChooseBackgroundManager.h"
#include "support/FightGame.h"
#include "support/WindowGame.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

double cpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// Clears the process's record of its peak resident memory (Linux), so the next reading is
/// this benchmark's own.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0.0;
}

game::GameManager* manager(engine::Engine& e) {
    engine::Object* o = e.world().findPath("/GameManager");
    return o ? o->getComponent<game::GameManager>() : nullptr;
}

void BM_WindowWholeFight(benchmark::State& state) {
    const bool accelerated = state.range(0) == 1;
    if (accelerated && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display for the accelerated renderer");
        return;
    }
    setenv("BB_SOFTWARE_FRAMEBUFFER", accelerated ? "0" : "1", 1);
    resetPeakMemory();
    bench_support::WindowGame window;
    std::string error;
    if (!window.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    bench_support::storeFightChoices(window.engine->store());
    std::vector<double> cpu;
    std::vector<double> koCpu;
    double worstWall = 0.0;
    double loadCpu = 0.0;
    for (auto _ : state) {
        if (!window.engine->loadSceneNow("ChooseBackground")) {
            state.SkipWithError("the arena chooser does not load");
            return;
        }
        engine::Object* chooserObject = window.engine->world().findPath("/ArenaChooser");
        auto* chooser =
            chooserObject ? chooserObject->getComponent<game::ChooseBackgroundManager>() : nullptr;
        if (!chooser) {
            state.SkipWithError("the arena chooser has no chooser");
            return;
        }
        window.show(30);
        for (int step = 0; step < 7; ++step) {
            chooser->rightbtn();
            window.show(10);
        }
        chooser->playbtn();
        const double load0 = cpuMillis();
        window.frame(); // ends in the fight scene's load
        loadCpu = cpuMillis() - load0;
        game::GameManager* m = manager(*window.engine);
        int afterPanel = 0;
        for (int frame = 0; frame < 60 * 240 && m && afterPanel < 120; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            const double cpu0 = cpuMillis();
            const double wall = window.frame();
            const double used = cpuMillis() - cpu0;
            state.SetIterationTime(wall / 1e3);
            cpu.push_back(used);
            if (game::GameManager::gameEnd) {
                koCpu.push_back(used);
            }
            worstWall = std::max(worstWall, wall);
            afterPanel += m->completefight ? 1 : 0;
            window.engine->idle(start + std::chrono::microseconds(16667 - 2000));
        }
        if (!m || !m->completefight) {
            state.SkipWithError("the fight did not reach its end panel");
            return;
        }
    }
    const auto* render = window.engine->system<engine::RenderSystem>();
    const engine::TextureCache* cache = render ? render->windowCache() : nullptr;
    state.counters["peak_rss_mb"] = peakMemoryMb();
    state.counters["copies_mb"] =
        cache ? static_cast<double>(cache->sizedCopyBytes()) / (1 << 20) : 0.0;
    state.counters["frames"] = static_cast<double>(cpu.size());
    state.counters["load_cpu_ms"] = loadCpu;
    if (cache) {
        state.counters["decodes"] = static_cast<double>(cache->decodes());
        state.counters["redecodes"] = static_cast<double>(cache->redecodes());
    }
    state.counters["worst_ms"] = worstWall;
    const auto worst = std::max_element(cpu.begin(), cpu.end());
    state.counters["worst_cpu_ms"] = *worst;
    state.counters["worst_frame"] = static_cast<double>(worst - cpu.begin());
    state.counters["frames_over_8ms"] = static_cast<double>(
        std::count_if(cpu.begin(), cpu.end(), [](double ms) { return ms > 8.0; }));
    state.counters["ko_worst_cpu_ms"] =
        koCpu.empty() ? 0.0 : *std::max_element(koCpu.begin(), koCpu.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["median_cpu_ms"] = cpu[cpu.size() / 2];
    state.counters["p99_cpu_ms"] = cpu[cpu.size() * 99 / 100];
    state.SetLabel(cache && cache->drawsInSoftware() ? "software renderer" : "accelerated");
}
BENCHMARK(BM_WindowWholeFight)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
