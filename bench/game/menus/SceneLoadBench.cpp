// Loading each screen of the game on the built assets: the scene file, its creation and start
// steps and its first frame, as a player moving between the screens sees it.
#include "engine/runtime/Engine.h"
#include "engine/storage/Store.h"
#include "support/BuiltGame.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

std::unique_ptr<engine::Engine> makeMenuEngine() {
    auto e = bench_support::makeBuiltGame();
    // A campaign under way, so the map and the selection screens have something to show.
    engine::Store& store = e->store();
    store.setString("Party", "Democratic");
    store.setInt("ArcadeChosen", 1);
    store.setInt("ArcadeFighterChoose", 2);
    store.setFloat("FightOne", 61.5f);
    store.setString("SoundOFFON", "OFF");
    return e;
}

void BM_LoadScene(benchmark::State& state, const std::string& scene) {
    auto e = makeMenuEngine();
    // The first visit reads the pictures' headers and templates; later visits are what repeats.
    e->loadSceneNow(scene);
    e->runFrame();
    for (auto _ : state) {
        e->loadSceneNow(scene);
        e->runFrame();
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_LoadScene, FirstScene, std::string("FirstScene"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, IntroScene, std::string("IntroScene"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, Settings, std::string("Settings"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, AboutUs, std::string("AboutUs"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, ChooseACharacter, std::string("ChooseACharacter"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, ChooseOponent, std::string("ChooseOponent"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, ChooseBackground, std::string("ChooseBackground"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, ChooseCampaignFighter, std::string("ChooseCampaignFighter"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, ArcadeScene, std::string("ArcadeScene"))
    ->Unit(benchmark::kMillisecond);
