#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "game/destruction/Breakable.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/screens/Tutorial.h"
#include "game/screens/UIManager.h"
#include "game/throwing/InputManager.h"
#include "game/throwing/Player.h"
#include "game/throwing/Projectile.h"
#include "tests/game/throwing/ThrowingFixture.h"

namespace {

class InputTest : public ThrowingFixture {
protected:
    UIEventSystem& Ui() { return *UIEventSystem::Current(); }
    float Width() const { return static_cast<float>(Screen::Width()); }
    // A press, one drag event to the second point and a release there, all in one frame.
    void Drag(Vector2 from, Vector2 to) {
        // The three events are queued in the order a finger would make them. The frame that
        // follows handles them together, so the drag has to be recognised from a single move.
        Ui().Inject(PointerPhase::Down, from);
        Ui().Inject(PointerPhase::Move, to);
        Ui().Inject(PointerPhase::Up, to);
        Frames(1);
    }
    Vector2 CratePixel() { return PixelOf(Crates()[0]->transform().Position()); }
};

TEST_F(InputTest, TheFirstTapOnTheTitleScreenStartsPlayAndThrowsAtOnce) {
    Start();
    ASSERT_EQ(gm->state, GameState::Title);
    int plays = 0;
    gm->onPlay.Subscribe([&plays] { ++plays; });
    // Fetched before the tap, because the checks below are about the projectile that was waiting
    // when the tap came.
    Projectile* resting = rig.player->currentProjectile();
    TapAt(CratePixel());
    Frames(1);
    EXPECT_EQ(gm->state, GameState::InGame);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(lm->thrownProjectiles(), 1);
    EXPECT_FALSE(resting->body()->IsKinematic());
    // It flies at the tapped crate.
    const Vector3 toCrate = Crates()[0]->transform().Position() - resting->transform().Position();
    // The angle is loose because the throw is aimed a little above the tapped point, and a frame
    // of flight has already passed.
    EXPECT_LT(Vector3::Angle(resting->transform().Forward(), toCrate), 8.0f);
}

TEST_F(InputTest, ATouchThatDraggedTurnsTheAimAndNeverThrows) {
    Start();
    gm->Play();
    const float y = 0.6f * static_cast<float>(Screen::Height());
    // From viewport x 0.50 to 0.52 in one drag event: the scene is dragged right, the aim turns
    // left.
    Drag({0.5f * Width(), y}, {0.52f * Width(), y});
    // The drag covers 0.02 of the screen width at 750 degrees per full width, which is 15 degrees.
    // The sign is the opposite of the drag's.
    EXPECT_NEAR(rig.player->horizontalAngle(), -15.0f, 0.05f);
    EXPECT_FALSE(rig.input->dragging()) << "cleared by the release";
    EXPECT_EQ(lm->thrownProjectiles(), 0);
    // The turn takes about half a second, so 0.6 s lets the yaw reach the angle that was set at
    // once above.
    Seconds(0.6f);
    EXPECT_NEAR(rig.player->Yaw(), -15.0f, 0.1f);
    // The next tap throws.
    TapAt(CratePixel());
    Frames(1);
    EXPECT_EQ(lm->thrownProjectiles(), 1);
}

TEST_F(InputTest, AfterTheLevelATapThrowsNothingButADragStillTurns) {
    Start();
    gm->Play();
    lm->CompleteCurrentLevel();
    ASSERT_EQ(gm->state, GameState::LevelComplete);
    InputManager* input = rig.input;
    const float y = 0.6f * static_cast<float>(Screen::Height());
    // The position is set before OnTap, so the touch has a starting point. With no OnDrag before
    // the release, this counts as a tap.
    input->SetTouchPosition({0.5f * Width(), y});
    input->OnTap();
    input->OnRelease();
    EXPECT_EQ(lm->thrownProjectiles(), 0);
    EXPECT_TRUE(rig.player->canShoot());
    input->OnTap();
    // The step is 0.49 - 0.50 = -0.01 of the width; reversed and multiplied by 750 it gives the
    // 7.5 degrees expected below.
    input->SetTouchPosition({0.49f * Width(), y});
    input->OnDrag();
    input->OnRelease();
    EXPECT_NEAR(rig.player->horizontalAngle(), 7.5f, 0.05f);
}

TEST_F(InputTest, TheJoystickSetsTheAimWhichStaysWhenItsKnobSpringsBack) {
    Start();
    RectTransform* bg = rig.joystick->gameObject().GetComponent<RectTransform>();
    const Vector2 centre = bg->ScreenPivot();
    // Half the width in layout units times the scale factor gives the radius in screen pixels, the
    // unit of the injected points.
    const float radius = bg->Size().x * 0.5f * bg->ScaleFactor();
    // Pressed right of its centre, pushed beyond its right edge, then released.
    Ui().Inject(PointerPhase::Down, {centre.x + radius * 0.5f, centre.y + radius * 0.3f});
    Ui().Inject(PointerPhase::Move, {centre.x + radius * 1.5f, centre.y + radius * 0.3f});
    Ui().Inject(PointerPhase::Up, {centre.x + radius * 1.5f, centre.y + radius * 0.3f});
    Frames(1);
    EXPECT_TRUE(rig.player->joystickRotation());
    // The knob was pushed to 1.5 radii, which is cut to 1, and 1 times the maximum angle is the
    // maximum itself. The push of 0.3 upwards adds nothing.
    EXPECT_FLOAT_EQ(rig.player->horizontalJoystickAngle(), rig.player->maxHorizontalAngle)
        << "horizontal only, limited to 1";
    EXPECT_EQ(rig.joystick->Input(), Vector2()) << "the knob is back at the centre";
    EXPECT_EQ(lm->thrownProjectiles(), 0) << "the joystick is no tap on the scene";
    Seconds(0.3f);
    const float partway = rig.player->Yaw();
    Seconds(1.5f);
    // Yaw still rising after the release shows that the turn follows the stored angle and not the
    // knob, which already reads zero.
    EXPECT_GT(rig.player->Yaw(), partway);
    EXPECT_NEAR(rig.player->Yaw(), rig.player->maxHorizontalAngle, 0.1f);
    EXPECT_FLOAT_EQ(rig.player->horizontalJoystickAngle(), rig.player->maxHorizontalAngle)
        << "the aim stays where the joystick left it";
    // A game reset centres the aim.
    gm->Reset();
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(rig.joystick->Input().x, 0.0f);
    EXPECT_NEAR(rig.player->Yaw(), 0.0f, 1e-3f);
}

// Adds the screens that the tutorial shows and hides. The pointers stay null until WithScreens
// runs, so a test calls it before reading them.
class TutorialTest : public InputTest {
protected:
    // Screens for the tutorial to switch: title, tutorial overlay with two steps, in-game.
    void WithScreens() {
        // Needs the rig that Start builds, since the screens hang under the input object.
        Transform& root = rig.input->transform();
        title = GameObject::Create("Title Screen", &root);
        overlay = GameObject::Create("Tutorial Screen", &root);
        step0 = GameObject::Create("Step Drag", &overlay->transform());
        step1 = GameObject::Create("Step Tap", &overlay->transform());
        hud = GameObject::Create("In Game Screen", &root)->AddComponent<CanvasGroup>();
        // The title is left active on purpose: the later check that it is hidden then proves that
        // something switched it off.
        for (GameObject* g : {overlay, step0, step1, &hud->gameObject()}) g->SetActive(false);
        ui->titleScreen = title;
        ui->tutoScreen = overlay;
        ui->inGameScreen = hud;
        rig.tutorial->tutoSteps = {step0, step1};
    }
    GameObject* title = nullptr;
    GameObject* overlay = nullptr;
    GameObject* step0 = nullptr;
    GameObject* step1 = nullptr;
    CanvasGroup* hud = nullptr;
};

TEST_F(TutorialTest, AFirstRunTeachesTheDragThenTheTapAndIsStoredAsDone) {
    Start();
    WithScreens();
    // Enters the title state again now that the screens are assigned, which lets the tutorial
    // switch them.
    gm->Title();
    Tutorial* tuto = rig.tutorial;
    EXPECT_TRUE(tuto->tuto());
    EXPECT_FALSE(title->ActiveSelf()) << "the title screen is replaced";
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_TRUE(step0->ActiveSelf());
    const float y = 0.6f * static_cast<float>(Screen::Height());
    Drag({0.5f * Width(), y}, {0.48f * Width(), y});
    EXPECT_EQ(tuto->tutoStep(), 1);
    EXPECT_FALSE(step0->ActiveSelf());
    EXPECT_TRUE(step1->ActiveSelf());
    EXPECT_EQ(lm->thrownProjectiles(), 0) << "the release that ends the drag does not throw";
    EXPECT_EQ(gm->state, GameState::Title);
    // Lets the turn from the drag finish, so the crate's pixel is taken with the view at rest.
    Seconds(0.6f);
    TapAt(CratePixel());
    Frames(1);
    EXPECT_EQ(gm->state, GameState::InGame);
    EXPECT_EQ(lm->thrownProjectiles(), 1);
    EXPECT_FALSE(tuto->tuto());
    EXPECT_TRUE(tuto->tutoDone());
    EXPECT_TRUE(KeyValueStore::Shared().HasKey(Tutorial::TUTO_DONE));
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_TRUE(hud->gameObject().ActiveSelf());
    // Later titles show the title screen.
    gm->Title();
    EXPECT_FALSE(overlay->ActiveSelf());
}

// The tutorial expects a drag first. A tap at step 0 still starts the game and throws, but the
// step stays at 0 and nothing is stored, so the tutorial is not marked as done.
TEST_F(TutorialTest, ATapBeforeAnyDragStartsPlayWithoutAdvancingTheTutorial) {
    Start();
    WithScreens();
    gm->Title();
    TapAt(CratePixel());
    Frames(1);
    EXPECT_EQ(gm->state, GameState::InGame);
    EXPECT_EQ(lm->thrownProjectiles(), 1);
    EXPECT_TRUE(rig.tutorial->tuto());
    EXPECT_EQ(rig.tutorial->tutoStep(), 0);
    EXPECT_FALSE(KeyValueStore::Shared().HasKey(Tutorial::TUTO_DONE));
}

TEST_F(TutorialTest, AStoredKeyMeansDoneWhateverItsValue) {
    // Set before Start so that the key is there when the game comes up. The value 0 shows that the
    // key's presence decides, not its number.
    presetStore = {{"TutoDone", 0}};
    Start();
    WithScreens();
    EXPECT_TRUE(rig.tutorial->tutoDone());
    gm->Title();
    EXPECT_FALSE(rig.tutorial->tuto());
    EXPECT_FALSE(overlay->ActiveSelf());
}

}  // namespace
