/*
 * Runs the Autoplayer inside the throwing fixture's scene and judges it by what the game's
 * managers count. The first test gives it two levels and lets it act alone from the title, through
 * the tutorial, to the title of the third level. The second switches it off and borrows just its
 * aiming, making the throw with the test's own tap. Both place their crates before the level
 * starts and add the bot afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/screens/Tutorial.h"
#include "game/throwing/Autoplayer.h"
#include "game/throwing/InputManager.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

class AutoplayerTest : public ThrowingFixture {
protected:
    // The scene "Main" is dereferenced at once, so it has to exist before this is called. The
    // fixture keeps no pointer to the bot.
    Autoplayer* AddAutoplayer(int levels) {
        auto* bot = GameObject::Create("Autoplayer", *SceneManager::GetSceneByName("Main"))
                        ->AddComponent<Autoplayer>();
        bot->levelsToPlay = levels;
        return bot;
    }
};

TEST_F(AutoplayerTest, ItPlaysLevelsThroughTheGamesOwnInputAndReportsEach) {
    // Six fragile crates spread across the room, some out of the first view; four breaks
    // complete a level.
    std::vector<CratePlacement> fragile;
    const Vector3 spots[] = {{-2.5f, 0.25f, 6.0f}, {-0.8f, 0.25f, 5.0f}, {0.9f, 0.25f, 7.0f},
                             {2.4f, 0.25f, 5.5f},  {-6.5f, 0.25f, 5.0f}, {6.0f, 0.25f, 4.5f}};
    for (const Vector3& p : spots) fragile.push_back({p, 6.0f});
    UseCrates(fragile, 60.0f);
    Start();
    // A first run: the tutorial's two steps stand between the title and play.
    Transform& steps = rig.input->transform();
    rig.tutorial->tutoSteps = {GameObject::Create("Step Drag", &steps),
                               GameObject::Create("Step Tap", &steps)};
    // The title is entered after the two steps are in place, and the tutorial must then report
    // itself active before the bot is added.
    gm->Title();
    ASSERT_TRUE(rig.tutorial->tuto());
    Autoplayer* bot = AddAutoplayer(2);
    int reported = 0;
    bot->onLevelReport.Subscribe([&reported](const Autoplayer::LevelReport&) { ++reported; });
    // The limit is in game time, so a stuck bot ends the loop after 200 seconds and fails the
    // assertion below instead of hanging the run.
    const float limit = Time::time() + 200.0f;
    while (!bot->finished() && Time::time() < limit) Frames(30);
    ASSERT_TRUE(bot->finished());
    // This stops the test on a wrong count, because the loop below indexes both reports.
    ASSERT_EQ(bot->reports().size(), 2u);
    EXPECT_EQ(reported, 2);
    for (size_t i = 0; i < 2; ++i) {
        const Autoplayer::LevelReport& r = bot->reports()[i];
        SCOPED_TRACE(Autoplayer::Format(r));
        EXPECT_EQ(r.number, static_cast<int>(i) + 1);
        EXPECT_FALSE(r.timedOut);
        EXPECT_FALSE(r.bonus);
        EXPECT_GE(r.throws, 2);
        EXPECT_LE(r.misses, r.throws);
        EXPECT_GT(r.seconds, 0.0f);
        EXPECT_EQ(r.coins, 6) << "one coin a crate";
    }
    EXPECT_TRUE(rig.tutorial->tutoDone()) << "it dragged, then tapped";
    // It has left the last end-of-level screen: the next level waits on its title.
    EXPECT_EQ(gm->state, GameState::Title);
    EXPECT_EQ(lm->eventLevel(), 3);
    // Six coins from each of the two levels.
    EXPECT_EQ(lm->coins, 12);
    Seconds(3.0f);
    EXPECT_EQ(lm->thrownProjectiles(), 0) << "then it stops";
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // check.
    EXPECT_EQ(Autoplayer::Format(bot->reports()[0]).rfind("level 1: ", 0), 0u);
}

TEST_F(AutoplayerTest, TheAimedPixelLandsTheThrowOnTheTarget) {
    // Near and far, left and right, on the floor.
    const Vector3 targets[] = {{1.2f, 0.25f, 8.0f}, {-0.9f, 0.25f, 4.5f}, {0.4f, 0.25f, 11.5f}};
    for (const Vector3& t : targets) {
        SCOPED_TRACE(t.z);
        UseCrates({{t, 2.0f}, {{-6.0f, 0.25f, 12.0f}}});
        Restart();
        gm->Play();
        Autoplayer* bot = AddAutoplayer(0);
        // With the bot disabled, the tap below is the one source of throws, and a miss can be
        // blamed on the computed pixel.
        bot->SetEnabled(false);
        Vector2 pixel;
        // The pixel is an output argument, used for the tap if the call reports success.
        ASSERT_TRUE(bot->AimPixel(t, pixel));
        TapAt(pixel);
        Seconds(1.0f);
        EXPECT_TRUE(Crates()[0]->broke()) << "the throw reached the crate";
        EXPECT_EQ(lm->missedThrows(), 0);
    }
}

}  // namespace
