// Peak memory of the autoplay run, the game's main job on a machine without a display: runs
//   rubble --headless --autoplay 5 --seed 1 --data <a fresh temporary folder>
// as a child process (the program built beside this bench), takes its peak resident set from
// wait4 (ru_maxrss) and reports it in MB (1 MB = 1024 × 1024 bytes) with the goal. The program
// exits with 1 when the peak is over the goal or the run failed.
//
// Counters: peakMB (the figure), goalMB, levels (level lines the run printed), floorMB. Linux
// keeps the larger of the parent's and the child's high-water marks across the exec, so
// ru_maxrss can never read below this bench's own resident set at the spawn (floorMB); the
// figure is the child's own only while it is above that floor, which the output checks.
//
// Options: --program=PATH runs another build of the game.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchFolder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kGoalMB = 120.0;
constexpr int kLevels = 5;

std::string g_program = RUBBLE_PROGRAM;

// What one run of the child gave.
struct ChildRun {
    bool attempted = false;
    bool started = false;
    int exitCode = -1;
    double peakMB = 0.0;
    double floorMB = 0.0;
    int levels = 0;
    std::string errorTail;
};
ChildRun g_run;

double KilobytesToMB(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

// The last lines of a text file, for a failed run's report.
std::string Tail(const fs::path& file, size_t lines) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    std::string out;
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out += all[i] + "\n";
    return out;
}

// Runs the autoplay in a fresh data folder with its output in files beside it.
ChildRun RunAutoplay() {
    ChildRun r;
    r.attempted = true;
    const BenchFolder temp("autoplay");
    if (temp.Path().empty()) {
        r.errorTail = "no temporary folder";
        return r;
    }
    const fs::path& folder = temp.Path();
    const fs::path data = folder / "data", out = folder / "stdout.txt", err = folder / "stderr.txt";
    std::string levels = std::to_string(kLevels), dataArg = data.string();
    std::vector<char*> argv = {g_program.data(),
                               const_cast<char*>("--headless"),
                               const_cast<char*>("--autoplay"),
                               levels.data(),
                               const_cast<char*>("--seed"),
                               const_cast<char*>("1"),
                               const_cast<char*>("--data"),
                               dataArg.data(),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    r.floorMB = KilobytesToMB(self.ru_maxrss);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, g_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        r.errorTail = "cannot start " + g_program + ": " + std::strerror(spawned);
    } else {
        r.started = true;
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.peakMB = KilobytesToMB(usage.ru_maxrss);
        std::ifstream lines(out);
        for (std::string line; std::getline(lines, line);) r.levels += line.rfind("level ", 0) == 0;
        if (r.exitCode != 0) r.errorTail = Tail(err, 15);
    }
    return r;
}

void BM_AutoplayPeakMemory(benchmark::State& state) {
    for (auto _ : state) g_run = RunAutoplay();
    if (!g_run.started || g_run.exitCode != 0 || g_run.levels != kLevels) {
        state.SkipWithError("the autoplay run failed");
        return;
    }
    state.counters["peakMB"] = g_run.peakMB;
    state.counters["goalMB"] = kGoalMB;
    state.counters["floorMB"] = g_run.floorMB;
    state.counters["levels"] = g_run.levels;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--program=", 10) == 0) g_program = argv[i] + 10;
    // The run is the same run every time (fixed seed and frame time): one is the figure.
    benchmark::RegisterBenchmark("BM_AutoplayPeakMemory", BM_AutoplayPeakMemory)
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Filtered out: nothing to judge.
    if (!g_run.attempted) return 0;
    if (!g_run.started || g_run.exitCode != 0 || g_run.levels != kLevels) {
        std::fprintf(stderr, "autoplay: the run %s (exit code %d, %d of %d levels)\n%s",
                     g_run.started ? "failed" : "did not start", g_run.exitCode, g_run.levels,
                     kLevels, g_run.errorTail.c_str());
        return 1;
    }
    if (g_run.peakMB <= g_run.floorMB * 1.05) {
        std::fprintf(stderr,
                     "autoplay: the peak (%.1f MB) is no higher than this bench's own resident "
                     "set (%.1f MB); it does not measure the game\n",
                     g_run.peakMB, g_run.floorMB);
        return 1;
    }
    bool within = g_run.peakMB <= kGoalMB;
    std::printf("autoplay peak resident set: %.1f MB, goal at most %.0f MB: %s (%d levels)\n",
                g_run.peakMB, kGoalMB, within ? "within" : "OVER THE GOAL", g_run.levels);
    return within ? 0 : 1;
}
