/*
 * Drives the debug console beside the running main scene and checks its effect on screens, level,
 * coins, fog, background colour and camera. StartWithConsole fills the shared tool and rig
 * pointers, so the tests that use them call it first, directly or through StartWithOpenConsole,
 * which adds the first press. Tests then act by pressing a named button, by editing a control or
 * by calling a handler of the tool. Camera values travel both ways between fields, sliders and the
 * rig, partly on the next frame, so frames are run between an action and such checks. The number
 * parsing test at the end needs no engine.
 */
#include <climits>
#include <string>

#include "content/src/debug/DebugScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/debug/DebugTool.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"
#include "game/throwing/CustomCamera.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/pellmark/CrossPromoManager.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "tests/game/screens/MainSceneFixture.h"

namespace {

// The real main scene on the title screen with the "Debug" scene loaded beside it.
class DebugToolTest : public MainSceneTest {
protected:
    // With `fog`, the level's look has fog on when the console is made.
    void StartWithConsole(bool fog = false) {
        Start();
        // A failed ASSERT inside a helper returns from that helper only, so the caller has to ask
        // before it goes on; otherwise a failed start would lead to null pointers being used.
        if (HasFatalFailure()) return;
        // This has to come before the load below: the green screen test expects usingFog to be
        // true for a console made while fog is on.
        if (fog) RenderSettings::SetFog(true);
        ASSERT_NE(SceneManager::LoadSceneNow(DebugScene::kName, LoadSceneMode::Additive), nullptr);
        engine->RunFrames(2);
        tool = DebugTool::instance();
        ASSERT_NE(tool, nullptr);
        rig = CustomCamera::instance();
        ASSERT_NE(rig, nullptr);
        // Checked once here so that the tests can dereference the rig and its camera directly.
        ASSERT_NE(rig->mainCam.Get(), nullptr);
    }

    // The console opened from its button, as a maker does first.
    void StartWithOpenConsole(bool fog = false) {
        StartWithConsole(fog);
        if (HasFatalFailure()) return;
        Press("Debug Button");
    }

    void Press(const std::string& button) {
        Button* b = FindButton(button);
        // A missing button ends this helper only: the failure is recorded and the calling test
        // runs on.
        ASSERT_NE(b, nullptr) << button;
        b->Press();
        engine->RunFrames(1);
    }

    // Looks at the whole hierarchy, so a screen whose own flag is on still counts as hidden while
    // a parent of it is off.
    bool Shown(const Ref<GameObject>& screen) const { return screen->ActiveInHierarchy(); }

    // Types into a camera field as a maker does: focus, new text, end of the edit.
    void Edit(InputField& field, const std::string& text) {
        // One frame runs with the focus held and one after its release, so work done per frame
        // sees both the edit in progress and its end.
        field.ActivateInputField();
        field.SetText(text);
        engine->RunFrames(1);
        field.DeactivateInputField();
        engine->RunFrames(1);
    }

    // The camera has a transform apart from the rig's: position checks read the rig, rotation
    // checks read this one.
    Transform& CameraTransform() const { return rig->mainCam->transform(); }

    // Both pointers are borrowed from the loaded scenes and stay null until StartWithConsole has
    // run.
    DebugTool* tool = nullptr;
    CustomCamera* rig = nullptr;
};

TEST_F(DebugToolTest, TheFirstPressOpensTheConsoleOnItsMainMenuAndPressesWhileOpenChangeNothing) {
    StartWithConsole();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(Shown(tool->debugConsole)) << "hidden until the first press";
    Press("Debug Button");
    EXPECT_EQ(tool->timePressed(), 1);
    EXPECT_TRUE(DebugTool::active);
    ASSERT_TRUE(Shown(tool->debugConsole));
    EXPECT_TRUE(Shown(tool->mainMenuScreen));
    for (const Ref<GameObject>* s :
         {&tool->levelSettingsScreen, &tool->colorSettingsScreen, &tool->cameraSettingsScreen})
        EXPECT_FALSE(Shown(*s));

    // Leaving the main menu first makes the next press telling: had it opened the console anew,
    // the main menu would be back.
    Press("Level Settings Button");
    EXPECT_FALSE(Shown(tool->mainMenuScreen));
    EXPECT_TRUE(Shown(tool->levelSettingsScreen));
    Press("Debug Button");
    EXPECT_TRUE(Shown(tool->levelSettingsScreen)) << "a press while open changes nothing";
    EXPECT_FALSE(Shown(tool->mainMenuScreen));

    Press("Close Debug Button");
    EXPECT_FALSE(Shown(tool->debugConsole));
    Press("Debug Button");
    EXPECT_TRUE(Shown(tool->mainMenuScreen)) << "it reopens on the main menu";
    EXPECT_FALSE(Shown(tool->levelSettingsScreen));
}

TEST_F(DebugToolTest, TheLevelJumpTakesAWholeNumberAndBadTextsChangeNothing) {
    StartWithOpenConsole();
    if (HasFatalFailure()) return;
    InputField* field = tool->levelInputField.Get();
    ASSERT_NE(field, nullptr);
    // Each text fails as a whole number for its own reason: nothing there, letters, a fraction, a
    // trailing letter, an exponent, and a value too large for an int.
    for (const char* bad : {"", "abc", "2.5", "2x", "1e1", "99999999999"}) {
        field->SetTextWithoutNotify(bad);
        // Calling the handler directly spares opening the level settings screen for each text; the
        // two frames give a wrongly started reset time to show.
        tool->OnSelectLevelBtn();
        engine->RunFrames(2);
        EXPECT_EQ(gm->state, GameState::Title) << "'" << bad << "' started a reset";
        EXPECT_EQ(LoadedLevelName(), "T1") << "'" << bad << "'";
    }
    // Out of the list: the level manager refuses it.
    field->SetTextWithoutNotify("9");
    tool->OnSelectLevelBtn();
    engine->RunFrames(2);
    EXPECT_EQ(LoadedLevelName(), "T1");

    // The spaces around the 3 are ignored, so the text reads as 3 and leads to level T3. This time
    // the real buttons are used, which covers their wiring too.
    field->SetTextWithoutNotify(" 3 ");
    Press("Level Settings Button");
    Press("Select Level Button");
    ASSERT_TRUE(RunUntil([this] { return AtTitle() && LoadedLevelName() == "T3"; }, 10.0f));
    // A jump is for trying levels: the saved progress stays.
    EXPECT_EQ(KeyValueStore::Shared().GetInt(LevelManager::LEVEL, 0), 0);
}

TEST_F(DebugToolTest, MaxCoinsGrantsTheSumIntoTheStoreWithoutWrappingRound) {
    StartWithOpenConsole();
    if (HasFatalFailure()) return;
    const int before = lm->coins;
    Press("Max Coins Button");
    EXPECT_EQ(lm->coins, before + DebugTool::kMaxCoins);
    EXPECT_EQ(KeyValueStore::Shared().GetInt(LevelManager::COINS, 0),
              before + DebugTool::kMaxCoins);
    // At most 5 more coins fit into an int here, so the grant has to stop at INT_MAX. The second
    // call starts from INT_MAX itself and must leave it there, since signed overflow is undefined
    // behaviour.
    lm->coins = INT_MAX - 5;
    tool->OnMaxCoinBtn();
    EXPECT_EQ(lm->coins, INT_MAX);
    tool->OnMaxCoinBtn();
    EXPECT_EQ(lm->coins, INT_MAX);
}

// The presses share one session, so each button must still work with the earlier popup or promo
// left open. The checks ask the opened part itself, not the console.
TEST_F(DebugToolTest, TheMenuOpensTheRatingPopupThePromoSquareAndTheMediationSuite) {
    StartWithOpenConsole();
    if (HasFatalFailure()) return;
    Press("Rating Popup Button");
    EXPECT_TRUE(ui->ratingPopup->ActiveInHierarchy());
    Press("Cross Promo Button");
    EXPECT_TRUE(PellmarkSDK::CrossPromo().IsSquareShowing());
    Press("Test Mediation Button");
    EXPECT_TRUE(AdNetwork::Instance().IsTestSuiteOpen());
}

TEST_F(DebugToolTest, TheGreenScreenRoundTripBringsBackTheColourAndTheFog) {
    StartWithOpenConsole(true);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(tool->usingFog());
    Camera* cam = rig->mainCam.Get();
    // A colour that is neither green nor likely as a default, so a wrong restore cannot pass by
    // chance.
    const Color sky = Color::FromHex("#336699");
    cam->backgroundColor = sky;
    Press("Color Settings Button");
    // The second round shows that the colour and fog to bring back survive a full on and off, and
    // that green is not kept as the colour to restore.
    for (int round = 0; round < 2; ++round) {
        Press("Green Screen Button");
        EXPECT_TRUE(tool->greenScreen());
        EXPECT_EQ(cam->backgroundColor, Color(0, 1, 0, 1));
        EXPECT_FALSE(RenderSettings::Fog());
        Press("Green Screen Button");
        EXPECT_FALSE(tool->greenScreen());
        EXPECT_EQ(cam->backgroundColor, sky) << "round " << round;
        EXPECT_TRUE(RenderSettings::Fog());
    }
}

TEST_F(DebugToolTest, CameraFieldsShowAndMoveTheRigWithAPointWhateverTheLanguage) {
    StartWithOpenConsole();
    if (HasFatalFailure()) return;
    tool->OnCameraSettingsBtn();
    engine->RunFrames(1);
    const Vector3 start = rig->transform().Position();
    EXPECT_EQ(tool->yPosInputfield->text, DebugTool::FormatNumber(start.y));
    EXPECT_FLOAT_EQ(tool->yPosSlider->Value(), start.y);
    EXPECT_EQ(DebugTool::FormatNumber(-1.25f), "-1.25");
    EXPECT_EQ(DebugTool::FormatNumber(0.1f), "0.1") << "the shortest form that reads back";
    EXPECT_EQ(DebugTool::FormatNumber(3.5e-6f), "0.0000035") << "never an exponent";

    InputField& x = *tool->xPosInputfield;
    // A comma typed on a keyboard that writes decimals with one becomes the point.
    x.ActivateInputField();
    EXPECT_TRUE(tool->selected());
    // Emptied first, so the typed characters make up the whole text instead of joining the number
    // already shown.
    x.SetTextWithoutNotify("");
    x.Type("1,5");
    engine->RunFrames(1);
    EXPECT_EQ(x.text, "1.5") << "the field is not overwritten while it is edited";
    x.DeactivateInputField();
    EXPECT_FALSE(tool->selected());
    engine->RunFrames(1);
    EXPECT_NEAR(rig->transform().Position().x, 1.5f, 1e-4f);
    // Editing x must leave the other axes where they were; z stands for them here.
    EXPECT_NEAR(rig->transform().Position().z, start.z, 1e-4f);
    EXPECT_FLOAT_EQ(tool->xPosSlider->Value(), 1.5f);
    EXPECT_NEAR(rig->basePos().x, 1.5f, 1e-4f) << "UpdateCam makes it the base";

    // Two points, then a sign without digits: neither reads as a decimal, so the rig keeps the 1.5
    // from the edit before.
    Edit(x, "1.5.");
    Edit(x, "-");
    EXPECT_NEAR(rig->transform().Position().x, 1.5f, 1e-4f) << "not a number: nothing moves";

    // The rig follows the slider within the call, with no frame in between, while the field text
    // is checked only after the next frame.
    tool->yPosSlider->SetValue(2.5f);
    EXPECT_NEAR(rig->transform().Position().y, 2.5f, 1e-4f) << "a slider moves the rig";
    engine->RunFrames(1);
    EXPECT_EQ(tool->yPosInputfield->text, "2.5");
}

// The slider covers a limited range around zero, so a typed angle is shifted by one full turn to
// fit it, while the camera turns to the typed angle: 350 - 360 = -10 and -200 + 360 = 160, the
// same directions.
TEST_F(DebugToolTest, RotationSlidersFoldAnglesIntoTheirRangeAndTheCameraTakesTheTypedAngles) {
    StartWithOpenConsole();
    if (HasFatalFailure()) return;
    tool->OnCameraSettingsBtn();
    engine->RunFrames(1);
    Slider& yaw = *tool->yRotSlider;
    ASSERT_FLOAT_EQ(yaw.minValue, -DebugScene::kYawRange);
    Edit(*tool->yRotInputfield, "350");
    EXPECT_NEAR(yaw.Value(), -10.0f, 1e-3f) << "above the maximum: minus 360";
    EXPECT_NEAR(CameraTransform().EulerAngles().y, 350.0f, 1e-2f) << "the camera takes 350";
    Edit(*tool->yRotInputfield, "-200");
    EXPECT_NEAR(yaw.Value(), 160.0f, 1e-3f) << "below the minimum: plus 360";
    // Already within the range, so it passes unshifted. This yaw also serves the pitch check
    // below, which must find it still at 45.
    Edit(*tool->yRotInputfield, "45");
    EXPECT_NEAR(yaw.Value(), 45.0f, 1e-3f);

    tool->xRotSlider->SetValue(20.0f);
    EXPECT_NEAR(CameraTransform().EulerAngles().x, 20.0f, 1e-2f) << "the pitch slider turns it";
    EXPECT_NEAR(CameraTransform().EulerAngles().y, 45.0f, 1e-2f);
    engine->RunFrames(1);
    // Only the first two characters are compared, so a rounding tail such as 20.000002 passes.
    EXPECT_EQ(tool->xRotInputfield->text.substr(0, 2), "20");
}

TEST_F(DebugToolTest, TheStartFoldsTheCameraAnglesIntoTheRotationSliders) {
    Start();
    if (HasFatalFailure()) return;
    // The camera is turned before the console scene loads, which is why StartWithConsole is not
    // used here. The pitch of 10 fits its slider as it is; the yaw becomes 270 - 360 = -90.
    CustomCamera::instance()->mainCam->transform().SetRotation(Quaternion::Euler(10.0f, 270.0f, 0));
    ASSERT_NE(SceneManager::LoadSceneNow(DebugScene::kName, LoadSceneMode::Additive), nullptr);
    engine->RunFrames(2);
    DebugTool* t = DebugTool::instance();
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->xRotSlider->Value(), 10.0f, 1e-2f);
    EXPECT_NEAR(t->yRotSlider->Value(), -90.0f, 1e-2f);
}

TEST_F(DebugToolTest, CameraControlsWorkOnlyOnTheTitleScreen) {
    StartWithOpenConsole();
    if (HasFatalFailure()) return;
    tool->OnCameraSettingsBtn();
    engine->RunFrames(1);
    // An edit is left open on purpose, so that the start of play has something to end.
    InputField& z = *tool->zPosInputfield;
    z.ActivateInputField();
    ASSERT_TRUE(z.IsFocused());
    gm->Play();
    engine->RunFrames(1);
    EXPECT_FALSE(z.IsFocused()) << "play ends an edit in progress";
    for (const Ref<InputField>* f :
         {&tool->xPosInputfield, &tool->yPosInputfield, &tool->zPosInputfield,
          &tool->xRotInputfield, &tool->yRotInputfield, &tool->zRotInputfield})
        EXPECT_FALSE((*f)->IsInteractable());
    for (const Ref<Slider>* s : {&tool->xPosSlider, &tool->yPosSlider, &tool->zPosSlider,
                                 &tool->xRotSlider, &tool->yRotSlider, &tool->zRotSlider})
        EXPECT_FALSE((*s)->IsInteractable());
    z.ActivateInputField();
    EXPECT_FALSE(z.IsFocused()) << "a field takes no focus during play";

    gm->Reset();
    // The reset takes a number of frames, so the title is awaited for up to 10 seconds before the
    // controls are checked to be back.
    ASSERT_TRUE(RunUntil([this] { return AtTitle(); }, 10.0f));
    EXPECT_TRUE(z.IsInteractable());
    EXPECT_TRUE(tool->xRotSlider->IsInteractable());
}

// Whole numbers pass both parsers and fractions only the decimal one. Spaces around a number and a
// single sign are accepted. "1,5" fails here because the comma becomes a point during typing in a
// field, not in the parser, and "1e3" and "inf" fail although C's strtof would take them.
TEST(DebugToolNumbers, TextsReadAsNumbersOnlyWhenWhole) {
    struct Case {
        const char* text;
        bool integer, decimal;
        float value;
    };
    const Case cases[] = {
        {"12", true, true, 12.0f},  {" -3 ", true, true, -3.0f},    {"+7", true, true, 7.0f},
        {"1.5", false, true, 1.5f}, {"-0.25", false, true, -0.25f}, {"1,5", false, false, 0},
        {"", false, false, 0},      {"abc", false, false, 0},       {"1e3", false, false, 0},
        {"inf", false, false, 0},   {"+-1", false, false, 0},       {"3.", false, true, 3.0f},
    };
    for (const Case& c : cases) {
        // No case expects -99, so a parser that reports success without writing its result is
        // caught.
        int n = -99;
        float f = -99.0f;
        EXPECT_EQ(DebugTool::ParseInteger(c.text, n), c.integer) << "'" << c.text << "'";
        EXPECT_EQ(DebugTool::ParseDecimal(c.text, f), c.decimal) << "'" << c.text << "'";
        if (c.integer) {
            EXPECT_EQ(n, static_cast<int>(c.value));
        }
        if (c.decimal) {
            EXPECT_FLOAT_EQ(f, c.value) << "'" << c.text << "'";
        }
    }
}

}  // namespace
