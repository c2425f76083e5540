// level_report: plays every level of every list with the built-in player, one run of the game
// per level (headless, fixed frame time, fresh data), and prints per level whether it was
// completed, the throws, misses, game seconds and coins.
//   level_report [--rubble PATH] [--budget N] [--bonus-budget N] [--jobs N] [--only NAME]...
//                [--sample N] [--seed N] [--min-throws N]
// --budget: the most throws a short or long level may take (default 40), --bonus-budget the
// same for bonus levels (default 50); a level over its budget or not completed fails the
// report (exit 1), and so does one cleared in fewer than --min-throws throws (default 2: no
// level clears with a single throw). --sample N plays only N levels spread over the lists (first,
// last and evenly between), for sanitizer builds. --jobs runs that many games at once (default 1).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/src/levels/LevelLayouts.h"

extern char** environ;

namespace {

struct Options {
    std::string rubble = RUBBLE_PROGRAM;
    int budget = 40;
    int bonusBudget = 50;
    int minThrows = 2;
    int jobs = 1;
    int sample = 0;
    unsigned seed = 1;
    std::vector<std::string> only;
};

struct Level {
    std::string name;
    LevelKind kind = LevelKind::Long;
    std::filesystem::path folder;
    pid_t pid = 0;
    int exitCode = -1;
    // Parsed from the game's report line.
    bool reported = false;
    bool timedOut = false;
    int throws = 0;
    int misses = 0;
    double seconds = 0.0;
    int coins = 0;
};

const char* KindName(LevelKind k) {
    return k == LevelKind::Short ? "short" : (k == LevelKind::Long ? "long" : "bonus");
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "level_report: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        auto number = [&](const char* name, int low, int& into) {
            const char* v = value(name);
            if (!v) return false;
            char* end = nullptr;
            long n = std::strtol(v, &end, 10);
            if (*end != '\0' || n < low || n > 100000) {
                std::fprintf(stderr, "level_report: %s takes a whole number from %d\n", name, low);
                return false;
            }
            into = static_cast<int>(n);
            return true;
        };
        int seed = 1;
        if (a == "--rubble") {
            const char* v = value("--rubble");
            if (!v) return false;
            o.rubble = v;
        } else if (a == "--budget") {
            if (!number("--budget", 1, o.budget)) return false;
        } else if (a == "--bonus-budget") {
            if (!number("--bonus-budget", 1, o.bonusBudget)) return false;
        } else if (a == "--min-throws") {
            if (!number("--min-throws", 1, o.minThrows)) return false;
        } else if (a == "--jobs") {
            if (!number("--jobs", 1, o.jobs)) return false;
        } else if (a == "--sample") {
            if (!number("--sample", 1, o.sample)) return false;
        } else if (a == "--seed") {
            if (!number("--seed", 0, seed)) return false;
            o.seed = static_cast<unsigned>(seed);
        } else if (a == "--only") {
            const char* v = value("--only");
            if (!v) return false;
            o.only.push_back(v);
        } else {
            std::fprintf(stderr, "level_report: unknown argument '%s'\n", a.c_str());
            return false;
        }
    }
    return true;
}

// The levels to play: every level of every list (short, long, bonus), or the named ones, or
// a sample spread evenly over them.
std::vector<Level> Pick(const Options& o) {
    std::vector<Level> all;
    for (LevelKind kind : {LevelKind::Short, LevelKind::Long, LevelKind::Bonus})
        for (const LevelPlan& p : LevelLayouts::All())
            if (p.kind() == kind) {
                Level l;
                l.name = p.name();
                l.kind = kind;
                all.push_back(l);
            }
    if (!o.only.empty()) {
        std::vector<Level> out;
        for (const Level& l : all)
            if (std::find(o.only.begin(), o.only.end(), l.name) != o.only.end()) out.push_back(l);
        return out;
    }
    if (o.sample <= 0 || o.sample >= static_cast<int>(all.size())) return all;
    std::vector<Level> out;
    const int n = static_cast<int>(all.size());
    for (int i = 0; i < o.sample; ++i) {
        int at = o.sample == 1 ? 0 : (i * (n - 1)) / (o.sample - 1);
        out.push_back(all[static_cast<size_t>(at)]);
    }
    return out;
}

bool Spawn(const Options& o, Level& l, const std::filesystem::path& root) {
    l.folder = root / l.name;
    std::error_code ec;
    std::filesystem::remove_all(l.folder, ec);
    std::filesystem::create_directories(l.folder, ec);
    const std::string out = (l.folder / "out.txt").string();
    const std::string data = (l.folder / "data").string();
    const std::string seed = std::to_string(o.seed);
    std::vector<std::string> args = {o.rubble, "--headless", "--level", l.name,   "--autoplay",
                                     "1",      "--seed",     seed,      "--data", data};
    std::vector<char*> argv;
    for (std::string& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    int failed = posix_spawn(&l.pid, o.rubble.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "level_report: cannot start '%s'\n", o.rubble.c_str());
        return false;
    }
    return true;
}

// Reads the built-in player's line: "level 3: 14 throws, 2 misses, 21.4 s, 120 coins".
void Parse(Level& l) {
    std::ifstream in(l.folder / "out.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("level ", 0) != 0) continue;
        size_t colon = line.find(": ");
        if (colon == std::string::npos) continue;
        if (std::sscanf(line.c_str() + colon + 2, "%d throws, %d misses, %lf s, %d coins",
                        &l.throws, &l.misses, &l.seconds, &l.coins) == 4) {
            l.reported = true;
            l.timedOut = line.find("(timed out)") != std::string::npos;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) return 2;
    std::vector<Level> levels = Pick(o);
    if (levels.empty()) {
        std::fprintf(stderr, "level_report: no level to play\n");
        return 2;
    }
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("level_report_" + std::to_string(getpid()));
    std::map<pid_t, size_t> running;
    size_t next = 0;
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && static_cast<int>(running.size()) < o.jobs) {
            if (!Spawn(o, levels[next], root)) return 2;
            running[levels[next].pid] = next;
            ++next;
        }
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done < 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        Level& l = levels[it->second];
        l.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        running.erase(it);
        Parse(l);
    }
    int failures = 0, throws = 0, coins = 0;
    double seconds = 0.0;
    std::printf("%-18s %-5s %-10s %6s %6s %8s %6s\n", "level", "list", "result", "throws", "misses",
                "seconds", "coins");
    for (const Level& l : levels) {
        const int budget = l.kind == LevelKind::Bonus ? o.bonusBudget : o.budget;
        const bool completed = l.reported && !l.timedOut && l.exitCode == 0;
        std::string result = completed ? "completed" : "FAILED";
        if (completed && l.throws > budget) result = "OVER";
        if (completed && l.throws < o.minThrows) result = "TOO EASY";
        if (result != "completed") ++failures;
        throws += l.throws;
        coins += l.coins;
        seconds += l.seconds;
        std::printf("%-18s %-5s %-10s %6d %6d %8.1f %6d\n", l.name.c_str(), KindName(l.kind),
                    result.c_str(), l.throws, l.misses, l.seconds, l.coins);
        if (!completed)
            std::printf("  see %s (exit %d)\n", (l.folder / "out.txt").string().c_str(),
                        l.exitCode);
    }
    std::printf(
        "%zu levels, %d failed, over budget or too easy (budget %d throws, bonus %d, at "
        "least %d); %d throws, %.0f game seconds, %d coins in all\n",
        levels.size(), failures, o.budget, o.bonusBudget, o.minThrows, throws, seconds, coins);
    if (failures == 0) {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    return failures == 0 ? 0 : 1;
}
