// SIGKILL at many moments of a level completion: the stored progress is always either all of the
// completion or none of it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <thread>

#include "engine/platform/KeyValueStore.h"
#include "game/flow/LevelManager.h"
#include "tests/game/flow/GameFixture.h"

namespace {

using Progress = std::map<std::string, int>;

Progress StoredProgress() {
    KeyValueStore& store = KeyValueStore::Shared();
    Progress p;
    for (const char* key :
         {LevelManager::LEVEL, LevelManager::EVENT_LEVEL, LevelManager::BONUS_LEVEL,
          LevelManager::IS_BONUS_LEVEL_ACTIVE, LevelManager::COINS})
        p[key] = store.GetInt(key, -1);
    return p;
}

std::string Describe(const Progress& p) {
    std::string text;
    for (const auto& [k, v] : p) text += k + "=" + std::to_string(v) + " ";
    return text;
}

struct StartState {
    const char* name;
    Progress stored;
};

void PrintTo(const StartState& s, std::ostream* out) {
    *out << s.name;
}

class CompletionKillTest : public GameFixture, public ::testing::WithParamInterface<StartState> {
protected:
    // Forks a child that completes the loaded level and is killed killAfter into it (never when
    // negative: it then reports how long the completion took). Returns the child's report.
    std::chrono::nanoseconds CompleteInChild(std::chrono::nanoseconds killAfter) {
        // The child opens the store itself; an SQLite connection must not cross a fork.
        KeyValueStore::ResetShared();
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            KeyValueStore::Shared();
            std::atomic<bool> armed{false};
            const auto start = std::chrono::steady_clock::now();
            std::thread killer;
            if (killAfter.count() >= 0) {
                killer = std::thread([&] {
                    armed = true;
                    // A busy wait: a sleep would round the moment up to the scheduler's tick.
                    while (std::chrono::steady_clock::now() - start < killAfter) {
                    }
                    kill(getpid(), SIGKILL);
                });
                while (!armed) {
                }
            }
            const auto begin = std::chrono::steady_clock::now();
            lm->CompleteCurrentLevel();
            const long long took = (std::chrono::steady_clock::now() - begin).count();
            if (killAfter.count() >= 0) {
                killer.join();  // the kill comes; nothing after it runs
            }
            if (write(fds[1], &took, sizeof took) != sizeof took) _exit(3);
            _exit(0);
        }
        close(fds[1]);
        long long took = -1;
        if (read(fds[0], &took, sizeof took) != sizeof took) took = -1;
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (killAfter.count() >= 0)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return std::chrono::nanoseconds(took);
    }
};

TEST_P(CompletionKillTest, TheStoreHoldsAllOfTheCompletionOrNoneOfIt) {
    AddLevel("L1", {{36}, {36}}, 100.0f);
    AddLevel("B1", {{60}}, 100.0f);
    presetStore = GetParam().stored;
    StartGame();
    PlayLevel();
    const Progress before = StoredProgress();

    const std::chrono::nanoseconds took = CompleteInChild(std::chrono::nanoseconds(-1));
    const Progress after = StoredProgress();
    ASSERT_NE(after, before) << "the completion changes the stored progress";
    ASSERT_GT(took.count(), 0);

    // Kills spread over the completion and a little past it; the store is written back to the
    // start state before each. A loaded machine can slow the children down, so when no kill
    // came late enough to find the whole completion, later ones follow (a bounded few).
    constexpr int kKills = 24;
    int none = 0, all = 0;
    auto killAt = [&](std::chrono::nanoseconds at) {
        for (const auto& [k, v] : before) KeyValueStore::Shared().SetInt(k, v);
        CompleteInChild(at);
        const Progress found = StoredProgress();
        SCOPED_TRACE("killed " + std::to_string(at.count() / 1000) + " us in");
        EXPECT_TRUE(found == before || found == after)
            << "found " << Describe(found) << "\nbefore " << Describe(before) << "\nafter "
            << Describe(after);
        none += found == before;
        all += found == after;
    };
    for (int i = 0; i < kKills; ++i) killAt(took * i / (kKills - 4));
    for (int late = 2; all == 0 && late <= 64; late *= 2) killAt(took * late);
    // Both outcomes seen: the kills did land on both sides of the completion's writes.
    EXPECT_GT(none, 0);
    EXPECT_GT(all, 0);
}

INSTANTIATE_TEST_SUITE_P(
    StartStates, CompletionKillTest,
    ::testing::Values(
        StartState{"plain", {{"Level", 0}, {"EventLevel", 1}, {"Coins", 7}}},
        StartState{"starts the bonus", {{"Level", 0}, {"EventLevel", 5}, {"Coins", 7}}},
        StartState{"ends the bonus",
                   {{"Level", 0}, {"EventLevel", 5}, {"IsBonusLevelActive", 1}, {"Coins", 7}}}),
    [](const ::testing::TestParamInfo<StartState>& info) {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            if (*c != ' ') name += *c;
        return name;
    });

}  // namespace
