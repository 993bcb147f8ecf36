// Cold start of the game to its first drawn main-menu frame: a new process on a new data folder,
// as a player starting the game sees it, for the installed game and the build folder's in the
// same run. The game runs in window mode on SDL's offscreen video driver, because a headless
// run draws nothing unless asked for a screenshot: this way the window, the renderer and the
// menu's textures are all made, and one frame is drawn, before the process ends. The installed tree
// is laid out once by `cmake --install --strip` into a temporary prefix; its size is reported
// beside the times.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path makeTempDir(const char* name) {
    std::string pattern = (fs::temp_directory_path() / name).string() + "-XXXXXX";
    return mkdtemp(pattern.data());
}

std::uintmax_t treeBytes(const fs::path& root) {
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            bytes += entry.file_size();
        }
    }
    return bytes;
}

/// The installed game, laid out on first use and removed when the benchmarks end.
struct InstalledGame {
    InstalledGame() : prefix(makeTempDir("bb-prefix")) {
        const std::string command = std::string("'") + BB_CMAKE_COMMAND + "' --install '" +
                                    BB_BUILD_DIR + "' --strip --prefix '" + prefix.string() +
                                    "' > /dev/null";
        ok = std::system(command.c_str()) == 0;
    }
    ~InstalledGame() {
        std::error_code ec;
        fs::remove_all(prefix, ec);
    }
    fs::path prefix;
    bool ok = false;
};

const InstalledGame& installedGame() {
    static const InstalledGame game;
    return game;
}

void BM_ColdStartToMenu(benchmark::State& state, bool installed) {
    const InstalledGame& game = installedGame();
    if (installed && !game.ok) {
        state.SkipWithError("cmake --install failed");
        return;
    }
    const fs::path exe = installed ? game.prefix / "bin" / "ballotbrawl" : fs::path(BB_GAME_EXE);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("BALLOTBRAWL_ASSETS");
    const fs::path data = makeTempDir("bb-start");
    for (auto _ : state) {
        // A fresh data folder each time: the first start after an install.
        fs::remove_all(data / "prefs.db");
        const std::string command = "'" + exe.string() +
                                    "' --scene FirstScene --frames 1 --data-dir '" + data.string() +
                                    "' > /dev/null 2>&1";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (status != 0) {
            state.SkipWithError("the game did not start");
            break;
        }
        state.SetIterationTime(took.count());
    }
    fs::remove_all(data);
    state.counters["exeMB"] = static_cast<double>(fs::file_size(exe)) / 1e6;
    if (installed) {
        state.counters["installedTreeMB"] = static_cast<double>(treeBytes(game.prefix)) / 1e6;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_ColdStartToMenu, Installed, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdStartToMenu, BuildTree, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
