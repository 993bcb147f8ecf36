// Opening the built asset library, as every start does: from the build's manifest, and from
// the headers of every picture and clip (no manifest, or before it was written).
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

namespace {

void openLibrary(benchmark::State& state, engine::Assets::Indexing indexing) {
    engine::setLogLevel(engine::LogLevel::Error);
    std::size_t read = 0;
    for (auto _ : state) {
        const engine::Assets assets(BB_TEST_ASSET_DIR, indexing);
        read = assets.headersRead();
        benchmark::DoNotOptimize(assets.sprites().size());
    }
    state.counters["headers_read"] = static_cast<double>(read);
}

void BM_OpenAssetsFromManifest(benchmark::State& state) {
    openLibrary(state, engine::Assets::Indexing::UseManifest);
}
BENCHMARK(BM_OpenAssetsFromManifest)->Unit(benchmark::kMillisecond);

void BM_OpenAssetsFromHeaders(benchmark::State& state) {
    openLibrary(state, engine::Assets::Indexing::ReadEveryHeader);
}
BENCHMARK(BM_OpenAssetsFromHeaders)->Unit(benchmark::kMillisecond);

} // namespace
