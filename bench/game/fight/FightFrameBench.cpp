// The fight, headless, on the built assets: the real fight scene with the autoplay bot playing
// the player's side against the computer.
//
// - BM_AutoplayFightFrame: one whole frame while the two fighters fight (input, the bot, both
//   fighters' logic, physics, the match controller, the bars, drawing as a headless run does
//   it). Each frame is timed on its own; the median and the 99th percentile are reported as
//   counters. Target: a median of at most 100 us. A fight that ends is replaced by a new one
//   outside the timing, so every timed frame is a frame of fighting.
// - BM_AutoplayWholeFight: one whole fight from the scene load to the end panel (or 180 s of fight
//   time), each from its own seed; the counter x_realtime is game time over wall time.
//   Target: at least 1,000.
#include "game/fight/GameManager.h"
#include "support/FightGame.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kTimeLimit = 180.0f;

game::GameManager* manager(engine::Engine& e) {
    engine::Object* o = e.world().findPath("/GameManager");
    return o ? o->getComponent<game::GameManager>() : nullptr;
}

bool fightOver(engine::Engine& e) {
    game::GameManager* m = manager(e);
    return !m || game::GameManager::gameEnd || m->t >= kTimeLimit;
}

void BM_AutoplayFightFrame(benchmark::State& state) {
    auto e = bench_support::makeFightGame(1);
    if (!bench_support::startFight(*e)) {
        state.SkipWithError("the fight scene does not load");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    std::uint64_t fights = 1;
    for (auto _ : state) {
        if (fightOver(*e)) {
            state.PauseTiming();
            e->random().setSeed(++fights);
            bench_support::startFight(*e);
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        e->runFrame();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    state.counters["fights"] = static_cast<double>(fights);
}
BENCHMARK(BM_AutoplayFightFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_AutoplayWholeFight(benchmark::State& state) {
    auto e = bench_support::makeFightGame(1);
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        e->random().setSeed(++seed);
        const double before = e->time().elapsed;
        const auto t0 = Clock::now();
        if (!e->loadSceneNow("GameScene")) {
            state.SkipWithError("the fight scene does not load");
            return;
        }
        // Without retries the scene, and so its match controller, stays for the whole fight.
        game::GameManager* m = manager(*e);
        const int frameCap = static_cast<int>((kTimeLimit + 30.0f) * 60.0f);
        for (int f = 0; f < frameCap && m && !m->completefight && m->t < kTimeLimit; ++f) {
            e->runFrame();
        }
        wallSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        gameSeconds += e->time().elapsed - before;
    }
    state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["game_s_per_fight"] =
        state.iterations() ? gameSeconds / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_AutoplayWholeFight)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
