#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "sdk/review/ReviewService.h"
#include "tests/sdk/SdkFixture.h"

namespace {

// A headless run that draws for real: the banner, an interstitial and a rewarded video are
// shown and closed, and each is saved as a PNG under <build>/tests/sdk_screenshots/.
template <int W, int H>
class ScreenshotFixture : public SdkTest {
protected:
    static constexpr int kWidth = W;
    static constexpr int kHeight = H;

    void SetUp() override {
        SdkTest::SetUp();
        WindowConfig cfg;
        cfg.width = kWidth;
        cfg.height = kHeight;
        cfg.headless = true;
        cfg.samples = 1;
        window = std::make_unique<Window>(cfg);
        ASSERT_TRUE(window->IsOpen()) << "no headless GL context";
        shots = std::filesystem::path(RUBBLE_TEST_BINARY_DIR) / "sdk_screenshots";
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        engine.reset();
        window.reset();
        SdkTest::TearDown();
    }

    // The engine with a renderer and a camera that clears to the game's sky colour.
    void StartDrawing() {
        StartEngine();
        renderer = &engine->Module<Renderer>();
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->backgroundColor = kSky;
    }
    // Saves the last frame.
    void Shot(const std::string& name) {
        ASSERT_TRUE(renderer->Screenshot((shots / (name + ".png")).string())) << name;
    }
    bool IsSky(int x, int y) {
        Color c = renderer->ReadPixel(x, y);
        return std::abs(c.r - kSky.r) < 0.02f && std::abs(c.g - kSky.g) < 0.02f &&
               std::abs(c.b - kSky.b) < 0.02f;
    }

    static constexpr Color kSky{0.62f, 0.85f, 0.96f, 1.0f};
    std::unique_ptr<Window> window;
    std::filesystem::path shots;
    Renderer* renderer = nullptr;
};

class SdkScreenshotTest : public ScreenshotFixture<540, 960> {};
// A tablet shape (3:4, 768 dp across at 160 dpi).
class SdkTabletScreenshotTest : public ScreenshotFixture<768, 1024> {};

TEST_F(SdkScreenshotTest, BannerInterstitialAndRewardedShowOnScreenAndClose) {
    WriteData("ads.json", R"({"fillRate": 1.0})");
    StartDrawing();
    ASSERT_EQ(Screen::Width(), kWidth);
    AdNetwork& net = AdNetwork::Instance();
    net.ShowBanner();
    Run(2.0f);
    Frames(1);
    ASSERT_TRUE(net.IsBannerShowing());
    Shot("banner");
    EXPECT_FALSE(IsSky(kWidth / 2, 20));  // the strip, 50 px high at the bottom
    EXPECT_TRUE(IsSky(kWidth / 2, 80));
    EXPECT_TRUE(IsSky(kWidth / 2, kHeight / 2));

    bool interstitialDone = false;
    net.ShowInterstitial("EndLevel", [&](bool) { interstitialDone = true; });
    Run(0.5f);
    Shot("interstitial");
    EXPECT_FALSE(IsSky(kWidth / 2, kHeight / 2));
    EXPECT_FALSE(IsSky(10, kHeight - 10));  // the backdrop covers the game
    Run(0.6f);
    EXPECT_TRUE(interstitialDone);
    Frames(1);
    EXPECT_TRUE(IsSky(kWidth / 2, kHeight / 2));

    bool earned = false;
    net.ShowRewarded("EndLevelMultiplier", [&](bool e) { earned = e; });
    Run(0.75f);
    Shot("rewarded");
    EXPECT_FALSE(IsSky(kWidth / 2, kHeight / 2));
    Run(1.0f);
    EXPECT_TRUE(earned);
    Frames(1);
    EXPECT_TRUE(IsSky(kWidth / 2, kHeight / 2));

    net.ShowTestSuite();
    Frames(1);
    Shot("test_suite");
    net.CloseTestSuite();
    net.HideBanner();
    Frames(1);
    EXPECT_TRUE(IsSky(kWidth / 2, 20));
}

TEST_F(SdkScreenshotTest, FrontPagesAndReviewDialogShowOnScreen) {
    WriteData("sdk.json", R"({"autoClose": false})");
    WriteData("review.json", R"({"autoDismiss": false})");
    StartDrawing();
    PellmarkSDK::CrossPromo().ShowInterstitial();
    Frames(1);
    Shot("cross_promo");
    EXPECT_FALSE(IsSky(kWidth / 2, kHeight / 2));
    PellmarkSDK::CrossPromo().CloseInterstitial();
    PellmarkSDK::CrossPromo().ShowSquare();
    Frames(1);
    Shot("cross_promo_square");
    EXPECT_FALSE(IsSky(kWidth - 60, kHeight - 60));
    EXPECT_TRUE(IsSky(kWidth / 2, kHeight / 2));
    PellmarkSDK::CrossPromo().HideSquare();
    PellmarkSDK::Privacy().ShowPrivacyForm();
    Frames(1);
    Shot("privacy_form");
    EXPECT_FALSE(IsSky(kWidth / 2, kHeight / 2));
    PellmarkSDK::Privacy().Decline();

    ReviewService& review = ReviewService::Instance();
    auto request = review.RequestReviewFlow();
    Run(0.5f);
    review.LaunchReviewFlow(request->Ticket());
    review.SetStars(4);
    Frames(1);
    Shot("review_dialog");
    EXPECT_FALSE(IsSky(kWidth / 2, kHeight / 2));
    review.Submit();
    Frames(1);
    EXPECT_TRUE(IsSky(kWidth / 2, kHeight / 2));
}

// At a tablet shape the pages scale with the screen like the game's own screens: the banner's
// strip and text, the interstitial's close button and the privacy form's buttons are as large
// a share of the screen as on a phone.
TEST_F(SdkTabletScreenshotTest, PagesScaleWithTheScreen) {
    WriteData("ads.json", R"({"fillRate": 1.0})");
    WriteData("sdk.json", R"({"autoClose": false})");
    StartDrawing();
    ASSERT_EQ(Screen::Width(), kWidth);
    AdNetwork& net = AdNetwork::Instance();
    ASSERT_TRUE(net.IsTablet());
    net.ShowBanner();
    Run(2.0f);
    Frames(1);
    ASSERT_TRUE(net.IsBannerShowing());
    // The tablet strip is 90 dp, more than the 50 page units at this shape's 1.6 pixels each.
    EXPECT_FLOAT_EQ(net.BannerHeight(), 90.0f);
    EXPECT_FALSE(IsSky(kWidth / 2, 85));
    EXPECT_TRUE(IsSky(kWidth / 2, 100));
    Shot("tablet_banner");
    bool done = false;
    net.ShowInterstitial("EndLevel", [&](bool) { done = true; });
    Run(0.5f);
    Shot("tablet_interstitial");
    Run(0.7f);
    ASSERT_TRUE(done);
    PellmarkSDK::CrossPromo().ShowInterstitial();
    Frames(1);
    Shot("tablet_cross_promo");
    PellmarkSDK::CrossPromo().CloseInterstitial();
    PellmarkSDK::Privacy().ShowPrivacyForm();
    Frames(1);
    Shot("tablet_privacy_form");
    PellmarkSDK::Privacy().Decline();
}

}  // namespace
