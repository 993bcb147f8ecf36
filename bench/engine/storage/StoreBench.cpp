// Costs of the preference store as the game loop sees them: a committed set must stay far
// below a frame (median <= 50 us, p99 <= 250 us, none over 2 ms) and a get must be cheap
// enough to poll every frame (<= 100 ns).
#include "engine/core/Log.h"
#include "engine/storage/Store.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The store lives in a fresh folder under $TMPDIR (set it to bench on another disk).
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bb-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    std::filesystem::path storeFile() const { return path_ / engine::kStoreFileName; }

  private:
    std::filesystem::path path_;
};

std::vector<std::string> makeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        keys.push_back("settings.key" + std::to_string(i));
    }
    return keys;
}

double microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Every set changes its value, so each one is a real commit. The engine checkpoints at scene
// loads; that is imitated every 1000 sets, outside the timed part.
void BM_StoreSetCommitted(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    BenchFolder folder;
    auto store = engine::Store::open(folder.storeFile());
    if (!store->persistent()) {
        state.SkipWithError("the store could not be written");
        return;
    }
    const std::vector<std::string> keys = makeKeys(64);
    std::vector<double> durations;
    durations.reserve(1 << 20);
    std::int32_t value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->setInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        durations.push_back(microseconds(Clock::now() - start));
        if (++value % 1000 == 0) {
            state.PauseTiming();
            store->checkpoint();
            state.ResumeTiming();
        }
    }
    if (!store->persistent() || durations.empty()) {
        state.SkipWithError("a set failed");
        return;
    }
    std::sort(durations.begin(), durations.end());
    const auto at = [&](double fraction) {
        return durations[static_cast<std::size_t>(fraction * (durations.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = durations.back();
    state.counters["over_2ms"] = static_cast<double>(
        durations.end() - std::upper_bound(durations.begin(), durations.end(), 2000.0));
}
BENCHMARK(BM_StoreSetCommitted)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(3);

// What the scene load pays: folding 1000 committed sets into the database file.
void BM_StoreCheckpointAfter1000Sets(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    BenchFolder folder;
    auto store = engine::Store::open(folder.storeFile());
    const std::vector<std::string> keys = makeKeys(64);
    std::int32_t value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i, ++value) {
            store->setInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        }
        state.ResumeTiming();
        store->checkpoint();
    }
}
BENCHMARK(BM_StoreCheckpointAfter1000Sets)->UseRealTime()->Unit(benchmark::kMillisecond);

std::unique_ptr<engine::Store> storeWithKeys(const BenchFolder& folder) {
    auto store = engine::Store::open(folder.storeFile());
    const std::vector<std::string> keys = makeKeys(200);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        store->setInt(keys[i], static_cast<std::int32_t>(i));
    }
    store->setString("player.name", "Left Corner");
    store->setInt("settings.music_volume", 7);
    return store;
}

// A component that keeps its key as a std::string member.
void BM_StoreGetInt(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    BenchFolder folder;
    auto store = storeWithKeys(folder);
    const std::string key = "settings.key137";
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(key));
    }
}
BENCHMARK(BM_StoreGetInt);

// A call site passing a literal longer than the small-string buffer: it pays for building
// the std::string each time.
void BM_StoreGetIntFromLiteral(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    BenchFolder folder;
    auto store = storeWithKeys(folder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt("settings.music_volume"));
    }
}
BENCHMARK(BM_StoreGetIntFromLiteral);

void BM_StoreGetString(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    BenchFolder folder;
    auto store = storeWithKeys(folder);
    const std::string key = "player.name";
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getString(key));
    }
}
BENCHMARK(BM_StoreGetString);

// The start's part: opening a player's file (checked, its layout looked at, its 202 values
// read) and a first start's new file.
void BM_StoreOpenSaved(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    BenchFolder folder;
    storeWithKeys(folder).reset();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Store::open(folder.storeFile()));
    }
}
BENCHMARK(BM_StoreOpenSaved)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_StoreOpenNew(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    BenchFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code error;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(folder.storeFile().string() + suffix, error);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine::Store::open(folder.storeFile()));
    }
}
BENCHMARK(BM_StoreOpenNew)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
