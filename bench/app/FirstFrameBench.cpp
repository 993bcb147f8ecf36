// The game's start as a process, as a player launching it sees it: from starting the
// executable (the dynamic loader, SDL, the window, the store, the first scene) to the first
// menu frame shown in the window (the game logs "first frame shown" right after its first
// present), and the headless `--frames 1` run from start to exit. Each iteration is a fresh
// process on the same data folder. $BB_BENCH_GAME names another build's executable instead,
// so that two builds are measured side by side on the same machine state. `shared_objects`
// counts the shared objects the game has mapped when its first frame is shown.
// `BM_FirstMenuFrameAgainstBareWindow` holds the launch against its floor, a bare SDL program
// that opens the same window and presents once (bench/floor/bare_window.c), started in turn
// with the game in every round: `ratio` is the median of the rounds' game / bare times (41
// rounds, which of the two starts first alternating; `ratio_p25` and `ratio_p75` bound the
// middle half of the rounds), `cpu_ratio` the same of their processor times.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

const std::string& dataFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bbstart-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    return folder;
}

const char* gameExecutable() {
    const char* other = std::getenv("BB_BENCH_GAME");
    return other && *other ? other : BB_GAME_EXE;
}

/// Starts `exe` with `args`, its stderr on a pipe; the child's id, or -1.
pid_t startProgram(const char* exe, std::vector<std::string> args, int& errRead) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    args.insert(args.begin(), exe);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, exe, &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    errRead = fds[0];
    return pid;
}

pid_t startGame(std::vector<std::string> args, int& errRead) {
    return startProgram(gameExecutable(), std::move(args), errRead);
}

/// Reads the child's stderr until a line holds `marker` (true) or the pipe closes (false).
bool waitForLine(int fd, const char* marker, std::string& seen) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(marker) != std::string::npos) {
            return true;
        }
    }
}

/// How many shared objects the process has mapped (every distinct file named *.so or *.so.N).
int sharedObjects(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        const std::string file = line.substr(slash);
        const auto so = file.rfind(".so");
        if (so != std::string::npos &&
            (so + 3 == file.size() || file[so + 3] == '.' || file[so + 3] == '-')) {
            files.insert(file);
        }
    }
    return static_cast<int>(files.size());
}

void BM_StartToFirstMenuFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    for (auto _ : state) {
        int err = -1;
        const auto t0 = Clock::now();
        const pid_t pid = startGame({"--scene", "FirstScene", "--data-dir", dataFolder()}, err);
        std::string seen;
        const bool shown = pid > 0 && waitForLine(err, "first frame shown", seen);
        const auto t1 = Clock::now();
        if (shown) {
            state.counters["shared_objects"] = sharedObjects(pid);
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(err);
        if (!shown) {
            state.SkipWithError(("no frame shown: " + seen).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_StartToFirstMenuFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

/// Starts `exe` and waits for its first frame; seconds to it, or a negative number with
/// `seen` holding what the program wrote instead, and in `cpu` the processor time it took.
/// The program is ended afterwards.
double secondsToFirstFrame(const char* exe, std::vector<std::string> args, std::string& seen,
                           double& cpu) {
    int err = -1;
    const auto t0 = Clock::now();
    const pid_t pid = startProgram(exe, std::move(args), err);
    const bool shown = pid > 0 && waitForLine(err, "first frame shown", seen);
    const auto t1 = Clock::now();
    cpu = 0.0;
    if (pid > 0) {
        // Ended the moment its line is read: its processor time, every thread's (those that
        // have ended too), is then that of its start.
        kill(pid, SIGKILL);
        rusage usage{};
        wait4(pid, nullptr, 0, &usage);
        const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
        cpu = shown ? seconds(usage.ru_utime) + seconds(usage.ru_stime) : 0.0;
    }
    close(err);
    return shown ? std::chrono::duration<double>(t1 - t0).count() : -1.0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

/// The value a share `q` of the values lie below (nearest rank).
double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values.empty()
               ? 0.0
               : values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
}

void BM_FirstMenuFrameAgainstBareWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    std::vector<double> game, bare, ratios, gameCpu, bareCpu, cpuRatios;
    bool gameFirst = false;
    for (auto _ : state) {
        std::string seen;
        double g = 0.0, b = 0.0, gc = 0.0, bc = 0.0;
        // Which goes first alternates, so neither always meets a warmer machine.
        gameFirst = !gameFirst;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == gameFirst) {
                g = secondsToFirstFrame(gameExecutable(),
                                        {"--scene", "FirstScene", "--data-dir", dataFolder()}, seen,
                                        gc);
            } else {
                b = secondsToFirstFrame(BB_BARE_WINDOW_EXE, {}, seen, bc);
            }
        }
        if (g <= 0.0 || b <= 0.0) {
            state.SkipWithError(("no frame shown: " + seen).c_str());
            return;
        }
        state.SetIterationTime(g);
        game.push_back(g);
        bare.push_back(b);
        ratios.push_back(g / b);
        gameCpu.push_back(gc);
        bareCpu.push_back(bc);
        cpuRatios.push_back(bc > 0.0 ? gc / bc : 0.0);
    }
    state.counters["game_ms"] = median(game) * 1000.0;
    state.counters["bare_ms"] = median(bare) * 1000.0;
    state.counters["ratio"] = median(ratios);
    // The middle half of the rounds' ratios: how far one run's figure can be trusted.
    state.counters["ratio_p25"] = quantile(ratios, 0.25);
    state.counters["ratio_p75"] = quantile(ratios, 0.75);
    // Processor time up to the first frame, which a busy machine stretches far less than the
    // wall time: the game's own work against the bare window's.
    state.counters["game_cpu_ms"] = median(gameCpu) * 1000.0;
    state.counters["bare_cpu_ms"] = median(bareCpu) * 1000.0;
    state.counters["cpu_ratio"] = median(cpuRatios);
}
BENCHMARK(BM_FirstMenuFrameAgainstBareWindow)
    ->UseManualTime()
    ->Iterations(41)
    ->Unit(benchmark::kMillisecond);

void BM_HeadlessOneFrame(benchmark::State& state) {
    for (auto _ : state) {
        int err = -1;
        const auto t0 = Clock::now();
        const pid_t pid = startGame(
            {"--headless", "--scene", "FirstScene", "--frames", "1", "--data-dir", dataFolder()},
            err);
        std::string seen;
        waitForLine(err, "\x01", seen); // drains stderr until the game exits
        int status = 0;
        if (pid > 0) {
            waitpid(pid, &status, 0);
        }
        const auto t1 = Clock::now();
        close(err);
        if (pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("the headless run failed: " + seen).c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}
BENCHMARK(BM_HeadlessOneFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace
