// The fight scene on the built assets: loading "GameScene" (the scene file, both fighters
// copied from their templates at the set-up, the first frame), and one frame of a running
// fight headless (nothing is drawn headless), with both fighters acting, the bars, the clock and
// the voice lines' checks.
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "game/fight/CharacterMovement.h"
#include "game/fight/GameManager.h"
#include "support/BuiltGame.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<engine::Engine> makeFightEngine() {
    auto e = bench_support::makeBuiltGame();
    engine::Store& store = e->store();
    store.setString("ArcadeOrNormal", "Normal");
    store.setInt("FighterChoose", 3);
    store.setInt("FighterOponent", 12);
    store.setInt("Background", 7);
    store.setString("SoundOFFON", "OFF");
    return e;
}

void BM_LoadGameScene(benchmark::State& state) {
    auto e = makeFightEngine();
    e->loadSceneNow("GameScene");
    e->runFrame(); // templates and pictures read once, as on any later visit
    for (auto _ : state) {
        e->loadSceneNow("GameScene");
        e->runFrame();
    }
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

// The first visit of a run: fighter templates and the animation controllers are read then.
void BM_LoadGameSceneFirstVisit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = makeFightEngine();
        state.ResumeTiming();
        e->loadSceneNow("GameScene");
        e->runFrame();
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGameSceneFirstVisit)->Unit(benchmark::kMillisecond);

void BM_GameSceneFightFrame(benchmark::State& state) {
    auto e = makeFightEngine();
    e->loadSceneNow("GameScene");
    e->runFrames(120); // the fight under way: the computer closes in, throws and hits
    auto* match = e->world().find("GameManager")->getComponent<game::GameManager>();
    // Neither fighter can be knocked out, so every measured frame is a fighting one.
    for (const engine::Link<engine::Object>* side : {&match->player, &match->ai}) {
        (*side)->getComponent<game::CharacterMovement>()->health = 1e9f;
    }
    for (auto _ : state) {
        e->runFrame();
    }
    if (game::GameManager::gameEnd) {
        state.SkipWithError("the fight ended while being measured");
    }
}
BENCHMARK(BM_GameSceneFightFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace
