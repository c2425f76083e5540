// Start-up of the game to its first simulated frame, as a player's headless run starts:
//   rubble --headless --frames 1 --data <a fresh temporary folder>
// run as a child process (the program built beside this bench) several times. Reported: the
// best and the median of the child's CPU time (user + system, from wait4) and of its wall time,
// each also as a ratio to the goal of 0.2 s. The best CPU time is the figure (the machine's
// noise only ever adds time, and on a busy machine the wall time mostly waits for a core); exit
// code 1 when even the best is over the goal or a run fails.
// Instruction counts are the stable figure on a shared machine (docs/bench.md):
//   valgrind --tool=callgrind build/release/app/rubble --headless --frames 1 --data /tmp/x
//
// Options: --program=PATH runs another build of the game; --runs=N (default 9).
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

constexpr double kGoalSeconds = 0.2;

struct Run {
    bool ok = false;
    double cpu = 0.0;
    double wall = 0.0;
};

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

Run StartOnce(const std::string& program, const fs::path& folder) {
    Run r;
    std::error_code ec;
    fs::remove_all(folder / "data", ec);
    std::string data = (folder / "data").string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>("--headless"),
                               const_cast<char*>("--frames"),
                               const_cast<char*>("1"),
                               const_cast<char*>("--data"),
                               data.data(),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = (folder / "out.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = 0;
    const double start = Now();
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "startup: cannot start %s: %s\n", program.c_str(),
                     std::strerror(spawned));
        return r;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    r.wall = Now() - start;
    r.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!r.ok) std::fprintf(stderr, "startup: the run failed (see %s)\n", out.c_str());
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = RUBBLE_PROGRAM;
    int runs = 9;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--program=", 10) == 0) {
            program = argv[i] + 10;
        } else if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else {
            std::fprintf(stderr, "usage: startup_bench [--program=PATH] [--runs=N]\n");
            return 2;
        }
    }
    std::string pattern = (fs::temp_directory_path() / "rubble-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "startup: no temporary folder\n");
        return 1;
    }
    const fs::path folder = pattern;
    std::vector<double> cpu, wall;
    bool failed = false;
    for (int i = 0; i < runs && !failed; ++i) {
        Run r = StartOnce(program, folder);
        failed = !r.ok;
        cpu.push_back(r.cpu);
        wall.push_back(r.wall);
    }
    if (!failed) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    if (failed) return 1;
    const double bestCpu = *std::min_element(cpu.begin(), cpu.end());
    const double bestWall = *std::min_element(wall.begin(), wall.end());
    std::printf(
        "headless start to the first frame, %d runs: CPU best %.3f s (%.2f of the goal), median "
        "%.3f s; wall best %.3f s (%.2f of the goal), median %.3f s; goal at most %.1f s: %s\n",
        runs, bestCpu, bestCpu / kGoalSeconds, Median(cpu), bestWall, bestWall / kGoalSeconds,
        Median(wall), kGoalSeconds, bestCpu <= kGoalSeconds ? "within" : "OVER THE GOAL");
    return bestCpu <= kGoalSeconds ? 0 : 1;
}
