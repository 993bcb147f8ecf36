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
#include <sqlite3.h>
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

// The floor a set is measured against: bare SQLite with the store's table, journal and sync
// settings, one INSERT OR REPLACE per set in its own transaction, nothing else.
class BareSqlite {
  public:
    explicit BareSqlite(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK ||
            sqlite3_exec(db_,
                         "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                         "PRAGMA wal_autocheckpoint=0;"
                         "CREATE TABLE IF NOT EXISTS preferences(key TEXT PRIMARY KEY NOT NULL,"
                         "kind INTEGER NOT NULL, int_value INTEGER, real_value REAL,"
                         "text_value TEXT) WITHOUT ROWID",
                         nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db_,
                               "INSERT OR REPLACE INTO preferences"
                               "(key, kind, int_value, real_value, text_value)"
                               " VALUES (?1, 0, ?2, NULL, NULL)",
                               -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK) {
            upsert_ = nullptr;
        }
    }
    ~BareSqlite() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    BareSqlite(const BareSqlite&) = delete;
    BareSqlite& operator=(const BareSqlite&) = delete;

    bool ready() const { return upsert_ != nullptr; }
    bool set(const std::string& key, std::int32_t value) {
        sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return done;
    }
    void checkpoint() {
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// The store's set and the bare floor, side by side in one run: each iteration makes one set
// of each, alternating which goes first, on files in the same folder, so both meet the same
// disk and the same noise. Both are folded in every 1000 sets, outside the timed part.
void BM_StoreSetBesideBareSqlite(benchmark::State& state) {
    engine::setLogLevel(engine::LogLevel::Error);
    BenchFolder folder;
    auto store = engine::Store::open(folder.storeFile());
    BareSqlite bare(folder.storeFile().string() + ".bare");
    if (!store->persistent() || !bare.ready()) {
        state.SkipWithError("a file could not be written");
        return;
    }
    const std::vector<std::string> keys = makeKeys(64);
    std::vector<double> storeTimes, bareTimes;
    storeTimes.reserve(1 << 20);
    bareTimes.reserve(1 << 20);
    std::int32_t value = 0;
    bool bareFailed = false;
    for (auto _ : state) {
        const std::string& key = keys[static_cast<std::size_t>(value) % keys.size()];
        for (int turn = 0; turn < 2; ++turn) {
            const bool storeTurn = (turn == 0) == (value % 2 == 0);
            const auto start = Clock::now();
            if (storeTurn) {
                store->setInt(key, value);
            } else {
                bareFailed = !bare.set(key, value) || bareFailed;
            }
            (storeTurn ? storeTimes : bareTimes).push_back(microseconds(Clock::now() - start));
        }
        if (++value % 1000 == 0) {
            state.PauseTiming();
            store->checkpoint();
            bare.checkpoint();
            state.ResumeTiming();
        }
    }
    if (!store->persistent() || bareFailed || storeTimes.empty()) {
        state.SkipWithError("a set failed");
        return;
    }
    const auto at = [](std::vector<double>& times, double fraction) {
        std::sort(times.begin(), times.end());
        return times[static_cast<std::size_t>(fraction * (times.size() - 1))];
    };
    const double storeP50 = at(storeTimes, 0.50), storeP99 = at(storeTimes, 0.99);
    const double bareP50 = at(bareTimes, 0.50), bareP99 = at(bareTimes, 0.99);
    state.counters["store_p50_us"] = storeP50;
    state.counters["store_p99_us"] = storeP99;
    state.counters["bare_p50_us"] = bareP50;
    state.counters["bare_p99_us"] = bareP99;
    state.counters["p50_ratio"] = storeP50 / bareP50;
    state.counters["p99_ratio"] = storeP99 / bareP99;
}
BENCHMARK(BM_StoreSetBesideBareSqlite)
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
