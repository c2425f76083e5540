/*
 * Exercises windows, screen metrics, pointer and key input, haptics and the copies of that state
 * an engine owns, all without a visible window. Screen, Input and Haptics are reached through
 * static calls, so a test resets what it uses or its values carry over into the next. Input
 * travels one way: injected or SDL events are queued, and Input::BeginFrame, called directly or by
 * an engine tick with the InputModule, publishes them for one frame. While an engine lives, the
 * static calls reach its own copy, and the process copy returns when it is destroyed.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/platform/private/SdlEvents.h"

namespace {

// Sets just the size and the headless flag; the other fields keep their WindowConfig defaults, so
// a test that needs a density sets it on the result.
WindowConfig Headless(int w, int h) {
    WindowConfig cfg;
    cfg.width = w;
    cfg.height = h;
    cfg.headless = true;
    return cfg;
}

TEST(WindowTest, HeadlessContextWithExactSizeThatFollowsResizes) {
    Screen::Reset();
    // Held by pointer so the test can destroy it midway and see the current window become null.
    auto window = std::make_unique<Window>(Headless(90, 160));
    ASSERT_TRUE(window->IsOpen());
    EXPECT_NE(window->GlVersion().find("OpenGL ES 3"), std::string::npos) << window->GlVersion();
    EXPECT_TRUE(window->Headless());
    EXPECT_EQ(Window::Current(), window.get());
    // Kept for the last check, which compares it with the generation of a context made later. Zero
    // is the value while no context exists.
    uint32_t generation = Window::ContextGeneration();
    EXPECT_NE(generation, 0u);
    EXPECT_EQ(Screen::Width(), 90);
    EXPECT_EQ(Screen::Height(), 160);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(window->ReadPixels(rgba));
    // Four bytes per pixel: 90 x 160 x 4 = 57600.
    EXPECT_EQ(rgba.size(), 90u * 160u * 4u);

    // Read before the resize, because the check asks only that the version grows and not by how
    // much.
    uint64_t version = Screen::Version();
    window->Resize(160, 90);  // a rotation
    EXPECT_EQ(Screen::Width(), 160);
    EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Landscape);
    EXPECT_GT(Screen::Version(), version);
    ASSERT_TRUE(window->ReadPixels(rgba));
    EXPECT_EQ(rgba.size(), 160u * 90u * 4u);

    {
        // The capture must exist before the second window is constructed, since the refusal is
        // logged in the constructor. Nothing is thrown: the object exists but is not open. The
        // block also destroys it before the next check, which shows that a refused window does not
        // unset the current one.
        LogCapture log;
        Window second(Headless(10, 10));
        EXPECT_FALSE(second.IsOpen());
        EXPECT_TRUE(log.Contains("already open"));
    }
    EXPECT_EQ(Window::Current(), window.get());
    // The first window has to go before another can open.
    window.reset();
    EXPECT_EQ(Window::Current(), nullptr);
    EXPECT_EQ(Window::ContextGeneration(), 0u);
    Window again(Headless(20, 20));
    EXPECT_NE(Window::ContextGeneration(), generation) << "a new context is a new generation";
}

TEST(ScreenTest, SimulatedSafeAreaIsClampedToTheScreen) {
    Screen::Reset();
    Screen::SetSize(1080, 1920);
    Screen::SetDpi(420);
    // 420 / 160 = 2.625 pixels per density unit.
    EXPECT_FLOAT_EQ(Screen::Density(), 420.0f / 160.0f);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
    Screen::SetSimulatedSafeArea(Rect(0, 100, 1080, 1700));  // notch band on top, bar below
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 100, 1080, 1700));
    // The simulated area spans y from 100 to 1800. On a screen 1500 high its origin stays at 100
    // and its height is cut to 1500 - 100 = 1400.
    Screen::SetSize(1080, 1500);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 100, 1080, 1400));
    // Without a simulated area the whole of the current screen is safe, so the result has the new
    // height of 1500.
    Screen::ClearSimulatedSafeArea();
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1500));
    Screen::Reset();
}

// Resets on both sides of a test, so keys held or events queued elsewhere cannot leak in, and
// those left here cannot leak out.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, InjectedEventsArriveWithTheNextFrame) {
    Input::InjectPointer(PointerPhase::Down, {10, 20});
    Input::InjectPointer(PointerPhase::Move, {14, 17});
    Input::InjectKey(SDLK_d, true);
    EXPECT_TRUE(Input::PointerEvents().empty()) << "queued until the frame starts";
    Input::BeginFrame();
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    // The delta is measured from the pointer's previous event: 14 - 10 = 4 and 17 - 20 = -3. The
    // down and the move stay separate events although they arrive in one frame.
    EXPECT_EQ(Input::PointerEvents()[1].delta, Vector2(4, -3));
    EXPECT_TRUE(Input::IsPointerDown(0));
    EXPECT_EQ(Input::PointerPosition(0), Vector2(14, 17));
    EXPECT_TRUE(Input::GetKeyDown(SDLK_d));
    EXPECT_TRUE(Input::GetKey(SDLK_d));
    Input::InjectPointer(PointerPhase::Up, {15, 17});
    Input::InjectKey(SDLK_d, false);
    // GetKey follows the held state, while GetKeyDown and GetKeyUp are true just in the frame of
    // the change. That is why the down edge is gone here.
    Input::BeginFrame();
    EXPECT_FALSE(Input::IsPointerDown(0));
    EXPECT_FALSE(Input::GetKey(SDLK_d));
    EXPECT_TRUE(Input::GetKeyUp(SDLK_d));
    EXPECT_FALSE(Input::GetKeyDown(SDLK_d));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerEvents().empty()) << "events last one frame";
}

// Seven SDL events go in and five pointer events come out: the hover motion and the synthetic
// mouse press are dropped.
TEST_F(InputTest, SdlMouseAndTouchBecomePointersFromTheBottomLeft) {
    Window window(Headless(90, 160));
    ASSERT_TRUE(window.IsOpen());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.windowID = SDL_GetWindowID(SdlEvents::Handle(window));
    e.button.x = 10;
    e.button.y = 20;
    SdlEvents::ToInput(e);
    // SDL_Event is a union, so once the type changes the fields are filled in again through the
    // motion member.
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(SdlEvents::Handle(window));
    e.motion.state = 0;  // no button held: not a pointer move
    e.motion.x = 30;
    e.motion.y = 20;
    SdlEvents::ToInput(e);
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch: ignored
    SdlEvents::ToInput(synthetic);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 77;
    // SDL gives touch positions as fractions of the window with y downwards: 0.5 x 90 = 45, and
    // 160 - 0.25 x 160 = 120.
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    SdlEvents::ToInput(touch);
    touch.tfinger.fingerId = 78;
    SdlEvents::ToInput(touch);
    // Lifting finger 77 frees pointer id 1 while finger 78 still holds id 2, so the next finger
    // gets 1.
    touch.type = SDL_FINGERUP;
    touch.tfinger.fingerId = 77;
    SdlEvents::ToInput(touch);
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 79;
    SdlEvents::ToInput(touch);
    Input::BeginFrame();

    const auto& ev = Input::PointerEvents();
    ASSERT_EQ(ev.size(), 5u);
    // The mouse has pointer id 0, which is why the fingers start at 1.
    EXPECT_EQ(ev[0].pointerId, 0);
    // A mouse position names a whole pixel and maps to its centre: x is 10 + 0.5, and y is flipped
    // to 160 - 20.5 = 139.5.
    EXPECT_EQ(ev[0].position, Vector2(10.5f, 160 - 20.5f));
    EXPECT_EQ(ev[1].pointerId, 1);
    EXPECT_EQ(ev[1].position, Vector2(45, 120));
    EXPECT_EQ(ev[2].pointerId, 2);
    EXPECT_EQ(ev[3].phase, PointerPhase::Up);
    EXPECT_EQ(ev[3].pointerId, 1);
    EXPECT_EQ(ev[4].pointerId, 1) << "a lifted finger's id is reused";
    // Still pressed are the mouse (0), finger 79 (1) and finger 78 (2).
    EXPECT_EQ(Input::PressedPointerCount(), 3);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SdlEvents::ToInput(quit);
    // The quit request is visible at once, with no BeginFrame in between.
    EXPECT_TRUE(Input::QuitRequested());
}

TEST_F(InputTest, TheInputModuleStartsEachFramesInput) {
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    Engine engine(cfg);
    engine.Module<InputModule>();
    // Injected after the engine is built, because a new engine starts with an empty queue. The
    // last argument is the pointer id.
    Input::InjectPointer(PointerPhase::Down, {1, 2}, 3);
    engine.Tick();
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].pointerId, 3);
    // The second tick begins a new input frame, which drops the event of the first.
    engine.Tick();
    EXPECT_TRUE(Input::PointerEvents().empty());
}

// The screen, input and haptic counters a run sees are its engine's: each engine starts from the
// open window (or the defaults) with nothing queued, held or counted, whatever the process copy or
// an earlier engine holds, and leaves the process copy as it found it.
TEST(EngineScreenAndInputTest, EachEngineStartsCleanAndLeavesTheProcessCopyAlone) {
    LogCapture quiet;
    Screen::Reset();
    Input::Reset();
    Haptics::ResetCounters();
    // One pulse in the process copy. It must read 0 inside an engine and 1 again afterwards.
    Haptics::Play(HapticType::LightImpact);
    // Chosen to differ from the 540 x 960 an engine starts with when no window is open, so the two
    // copies can be told apart.
    Screen::SetSize(1000, 500);
    Input::InjectKey(SDLK_a, true);
    Input::BeginFrame();
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    {
        Engine engine(cfg);
        EXPECT_EQ(Screen::Width(), 540);
        EXPECT_EQ(Screen::Height(), 960);
        EXPECT_FALSE(Input::GetKey(SDLK_a));
        EXPECT_EQ(Haptics::PulseCount(), 0);
        // From here to the end of the block each call changes the engine's copy with values that
        // would show up below if they leaked.
        Haptics::Play(HapticType::HeavyImpact);
        Haptics::Play(HapticType::HeavyImpact);
        Screen::SetSize(300, 300);
        Screen::SetDpi(480.0f);
        Screen::SetSimulatedSafeArea(Rect(0, 0, 300, 250));
        Input::InjectPointer(PointerPhase::Down, {5, 5});
        Input::RequestQuit();
        Input::BeginFrame();
        EXPECT_TRUE(Input::IsPointerDown(0));
    }
    EXPECT_EQ(Screen::Width(), 1000) << "the process copy is untouched by the engine";
    EXPECT_TRUE(Input::GetKey(SDLK_a));
    EXPECT_FALSE(Input::IsPointerDown(0));
    EXPECT_FALSE(Input::QuitRequested());
    EXPECT_EQ(Haptics::PulseCount(), 1);
    EXPECT_EQ(Haptics::PulseCount(HapticType::HeavyImpact), 0);
    {
        Engine engine(cfg);
        EXPECT_EQ(Haptics::PulseCount(), 0);
        EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 540, 960)) << "nothing of the last engine";
        EXPECT_FLOAT_EQ(Screen::Dpi(), 160.0f);
        EXPECT_FALSE(Input::IsPointerDown(0));
        EXPECT_FALSE(Input::QuitRequested());
    }

    // A window opened before the engine gives it the device's size and density; one resized
    // while it runs and the platform's events reach it as before.
    WindowConfig wc = Headless(90, 160);
    wc.dpi = 320.0f;
    Window window(wc);
    ASSERT_TRUE(window.IsOpen());
    {
        Engine engine(cfg);
        EXPECT_EQ(Screen::Width(), 90);
        EXPECT_EQ(Screen::Height(), 160);
        EXPECT_FLOAT_EQ(Screen::Dpi(), 320.0f);
        // The resize happens while the engine runs, so it has to reach the engine's Screen.
        window.Resize(160, 90);
        EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Landscape);
        engine.Module<InputModule>();
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_b;
        SdlEvents::ToInput(key);
        engine.Tick();
        EXPECT_TRUE(Input::GetKeyDown(SDLK_b));
    }
    Screen::Reset();
    Input::Reset();
    Haptics::ResetCounters();
}

TEST(HapticsTest, PulsesAreCountedAndLogged) {
    Haptics::ResetCounters();
    Haptics::SetLogging(true);
    LogCapture log;
    Haptics::Play(HapticType::HeavyImpact);
    Haptics::Play(HapticType::LightImpact);
    Haptics::Play(HapticType::HeavyImpact);
    // A value outside the enum is logged but not counted, so the total stays at 3.
    Haptics::Play(static_cast<HapticType>(99));
    EXPECT_EQ(Haptics::PulseCount(), 3);
    EXPECT_EQ(Haptics::PulseCount(HapticType::HeavyImpact), 2);
    EXPECT_EQ(Haptics::PulseCount(HapticType::Success), 0);
    // The log text is checked only where there is no haptic device; the counts above hold either
    // way.
    if (!Haptics::HasDevice()) {
        EXPECT_EQ(log.Count("Haptics: HeavyImpact"), 2);
    }
    EXPECT_TRUE(log.Contains("unknown haptic type 99"));
    Haptics::SetLogging(false);
    // The capture still holds the earlier lines, so this uses a type not played before.
    Haptics::Play(HapticType::Selection);
    EXPECT_FALSE(log.Contains("Haptics: Selection"));
    // Every type has a pulse that a rumble motor can play.
    for (int t = 0; t <= static_cast<int>(HapticType::SoftImpact); ++t) {
        // Both outputs start at zero, so a type for which Pattern writes nothing fails the checks.
        float strength = 0;
        int ms = 0;
        Haptics::Pattern(static_cast<HapticType>(t), strength, ms);
        EXPECT_GT(strength, 0.0f);
        EXPECT_LE(strength, 1.0f);
        EXPECT_GT(ms, 0);
    }
    Haptics::ResetCounters();
    EXPECT_EQ(Haptics::PulseCount(), 0);
}

}  // namespace
