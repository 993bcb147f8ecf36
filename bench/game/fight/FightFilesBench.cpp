// Planning a scene's files (engine/runtime/SceneFiles.h), as a build that downloads its files
// does before every scene load: the fight (its scene, both fighters' templates, their weapons
// and effects, the fighters' animation controller, the game's picks) and the main menu.
#include "engine/runtime/SceneFiles.h"
#include "engine/storage/Store.h"
#include "game/shell/PrefKeys.h"
#include "support/BuiltGame.h"

#include <benchmark/benchmark.h>

namespace {

void planScene(benchmark::State& state, const char* scene) {
    auto game = bench_support::makeBuiltGame();
    namespace keys = game::keys;
    game->store().setString(keys::kArcadeOrNormal.name, keys::kNormal);
    game->store().setInt(keys::kFighterChoose.name, 5);
    game->store().setInt(keys::kFighterOponent.name, 9);
    game->store().setInt(keys::kBackground.name, 7);
    std::size_t files = 0;
    for (auto _ : state) {
        files = engine::sceneFiles(*game, scene).size();
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = static_cast<double>(files);
}

void BM_PlanFightFiles(benchmark::State& state) {
    planScene(state, "GameScene");
}
BENCHMARK(BM_PlanFightFiles)->Unit(benchmark::kMillisecond);

void BM_PlanMenuFiles(benchmark::State& state) {
    planScene(state, "FirstScene");
}
BENCHMARK(BM_PlanMenuFiles)->Unit(benchmark::kMillisecond);

} // namespace
