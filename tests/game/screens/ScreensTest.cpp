/*
 * Checks the level map, the reward multiplier and the fold-out settings menu on objects made in
 * code, without loading the main scene. ScreensTest supplies a headless engine and a canvas; each
 * test adds the components it needs and wires their fields by hand. The map and the menu then need
 * one tick to set themselves up before anything is checked, while the multiplier test calls its
 * update directly. DropDownMenuTest extends the same set-up with a button and three items.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/flow/LevelManager.h"
#include "game/screens/DropDownMenu.h"
#include "game/screens/LevelDisplay.h"
#include "game/screens/UIManager.h"
#include "tests/support/TestFolder.h"

namespace {

// These three must stay different from one another, since Name tells an entry's state by exact
// colour equality.
const Color kBase = Color::FromHex("#C9D3DE");
const Color kSelected = Color::FromHex("#FF9F1C");
const Color kCompleted = Color::FromHex("#5BC236");

// A headless engine with a canvas and the managers the screens talk to, on a data folder of
// the test's own.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Emptied here too: a table's rows start over with TearDown and SetUp.
        std::filesystem::remove_all(dir);
        EngineConfig cfg;
        cfg.fixedFrameTime = 1.0f / 60.0f;
        cfg.headless = true;
        cfg.dataDir = dir.string();
        engine = std::make_unique<Engine>(cfg);
        canvas = UIBuilder::CreateCanvas("Canvas");
    }
    void TearDown() override { engine.reset(); }

    // A UIManager whose level map has n numbered entries (plus the star when bonus) built from
    // a sample entry, and a LevelManager to ask about the bonus level.
    void MakeMap(int n, bool star) {
        // Made before the UIManager, so it is already there when that one becomes active.
        lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        RectTransform* row =
            UIBuilder::CreateRect("Map", canvas->transform(), {0.5f, 0.5f}, {800, 120});
        RectTransform* slot =
            UIBuilder::CreateRect("Entry", row->transform(), {0.5f, 0.5f}, {100, 100});
        auto* sample = slot->gameObject().AddComponent<LevelDisplay>();
        sample->fillImg = UIBuilder::CreateImage("Badge", slot->transform(), "circle_lip", kBase,
                                                 {0.5f, 0.5f}, {100, 106});
        sample->leveltxt =
            UIBuilder::CreateText("Number", slot->transform(), "", 50, {0.5f, 0.5f}, {100, 100});
        GameObject* starImg = &UIBuilder::CreateImage("Star", slot->transform(), "star",
                                                      Color::White(), {0.5f, 0.5f}, {80, 80})
                                   ->gameObject();
        // Entry takes an active star to mean the bonus entry, so the sample starts with it hidden
        // and numbered entries show their text.
        starImg->SetActive(false);
        sample->starImg = starImg;
        GameObject* host = GameObject::Create("UIManager");
        // Held inactive while the fields are filled, so that the UIManager starts with its sample,
        // count and colours in place and not with empty ones.
        host->SetActive(false);
        ui = host->AddComponent<UIManager>();
        ui->sampleLevelDisplay = sample;
        ui->levelDisplayCount = n;
        ui->addBonusLevelDisplay = star;
        ui->levelDisplayBaseColor = kBase;
        ui->levelDisplaySelectedColor = kSelected;
        ui->levelDisplayCompletedColor = kCompleted;
        host->SetActive(true);
        // After this frame the entries exist and the sample is gone, as LevelMapTables checks.
        engine->Tick();
    }

    // What entry i shows: its number (or "star") and its colour.
    struct Shown {
        std::string what;
        Color color;
    };
    Shown Entry(size_t i) const {
        // at() throws on an index past the end, so the number of entries is checked before this is
        // called.
        LevelDisplay* d = ui->levelDisplays().at(i).Get();
        // The star wins over the number: while it is active the text is not looked at.
        bool star = d->starImg->ActiveSelf();
        return {star ? "star" : d->leveltxt->text, d->fillImg->color};
    }

    TestFolder folder{"screens"};
    std::filesystem::path dir = folder.Path();
    std::unique_ptr<Engine> engine;
    // These three point into the current engine's scene and are assigned again after each new
    // engine.
    Canvas* canvas = nullptr;
    UIManager* ui = nullptr;
    LevelManager* lm = nullptr;
};

// Turns a colour into a word so a failed comparison prints readable rows. A colour that is none of
// the three gives "other", which matches no expected row.
std::string Name(const Color& c) {
    if (c == kBase) return "base";
    if (c == kSelected) return "selected";
    if (c == kCompleted) return "completed";
    return "other";
}

TEST_F(ScreensTest, LevelMapTables) {
    struct Case {
        int n;
        bool star;
        int level;
        bool bonusActive;
        // One string per entry, left to right, as "number colour" or "star colour"; there are n of
        // them, plus one when star is set.
        std::vector<std::string> expected;
    };
    // Numbers come in blocks of n, and the block holding the level is shown: its first number is
    // (level - 1) / n * n + 1 in whole numbers, so levels 7 and 10 both start at 6 and level 5
    // starts at 1. Lower numbers are completed and higher ones base. An active bonus level moves
    // the selection to the star and marks level 10 itself completed.
    const std::vector<Case> cases = {
        {5,
         true,
         7,
         false,
         {"6 completed", "7 selected", "8 base", "9 base", "10 base", "star base"}},
        {5,
         true,
         10,
         false,
         {"6 completed", "7 completed", "8 completed", "9 completed", "10 selected", "star base"}},
        {5,
         true,
         10,
         true,
         {"6 completed", "7 completed", "8 completed", "9 completed", "10 completed",
          "star selected"}},
        {5,
         false,
         5,
         false,
         {"1 completed", "2 completed", "3 completed", "4 completed", "5 selected"}},
        {5, true, 1, false, {"1 selected", "2 base", "3 base", "4 base", "5 base", "star base"}},
    };
    for (const Case& c : cases) {
        // Each row gets a new engine and an empty folder, so no bonus flag or entry carries over.
        // The engine must be gone before SetUp deletes the folder it runs on. The test framework's
        // own SetUp and TearDown calls still frame the loop.
        TearDown();
        SetUp();
        MakeMap(c.n, c.star);
        // A wrong count ends the test here, since the loop below indexes by the expected size.
        ASSERT_EQ(ui->levelDisplays().size(), c.expected.size());
        EXPECT_EQ(ui->sampleLevelDisplay.Get(), nullptr)
            << "the sample goes once the entries exist";
        // Set before SetLevelDisplays, which needs the flag to choose between the number and the
        // star.
        lm->SetIsBonusLevelActive(c.bonusActive);
        ui->SetLevelDisplays(c.level);
        std::vector<std::string> shown;
        for (size_t i = 0; i < c.expected.size(); ++i)
            shown.push_back(Entry(i).what + " " + Name(Entry(i).color));
        EXPECT_EQ(shown, c.expected)
            << "L = " << c.level << (c.bonusActive ? ", bonus active" : "");
    }
}

TEST_F(ScreensTest, PointerAngleSetsTheMultiplierAndBothTexts) {
    lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // Active from the start, unlike in MakeMap: no frame runs in this test, so the fields can be
    // filled afterwards.
    ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
    ui->pointerMaxRotation = {0, 0, 60};
    ui->tapTimingPointerImg =
        &UIBuilder::CreateRect("Pointer", canvas->transform(), {0.5f, 0.5f}, {40, 200})
             ->transform();
    ui->claimBtnMultiplicatorTxt =
        UIBuilder::CreateText("Claim", canvas->transform(), "", 50, {0.5f, 0.5f}, {200, 80});
    ui->afterRVBtnMultiplicatorTxt =
        UIBuilder::CreateText("After", canvas->transform(), "", 50, {0.5f, 0.5f}, {200, 80});
    struct Case {
        float angle;
        int multiplier;
    };
    // Both signs are tested because a rotation read back as Euler angles may wrap, with -30
    // returning as 330, and must still count as 30 from the centre. The angles 10 and 30 lie just
    // beyond the edges at 8.5 and 23.5.
    for (Case c : {Case{5, 4}, Case{-5, 4}, Case{10, 3}, Case{-10, 3}, Case{30, 2}, Case{-30, 2},
                   Case{0, 4}}) {
        // The function takes the distance from the centre, so the sign is removed first; the
        // update below has to do this from the pointer's own rotation.
        EXPECT_EQ(UIManager::MultiplierForAngle(std::fabs(c.angle)), c.multiplier) << c.angle;
        ui->tapTimingPointerImg->SetRotation(Quaternion::Euler({0, 0, c.angle}));
        ui->UpdateTapeTimingGameUI();
        EXPECT_EQ(ui->claimBtnMultiplicatorTxt->text, "x" + std::to_string(c.multiplier))
            << c.angle;
        EXPECT_EQ(ui->afterRVBtnMultiplicatorTxt->text, "BONUS x" + std::to_string(c.multiplier))
            << c.angle;
        // The same update also hands the multiplier to the LevelManager, so the texts and the
        // payout agree.
        EXPECT_EQ(lm->coinMultiplicator(), c.multiplier) << c.angle;
    }
    // The bands' edges belong to the band nearer the centre.
    EXPECT_EQ(UIManager::MultiplierForAngle(8.5f), 4);
    EXPECT_EQ(UIManager::MultiplierForAngle(23.5f), 3);
}

class DropDownMenuTest : public ScreensTest {
protected:
    void SetUp() override {
        // Must come first, as it makes the engine and the canvas that everything below hangs on.
        ScreensTest::SetUp();
        RectTransform* holder =
            UIBuilder::CreateRect("Settings", canvas->transform(), {1, 1}, {120, 120}, {-60, -60});
        container = UIBuilder::CreateStretched("Items", holder->transform());
        for (int i = 0; i < 3; ++i) {
            RectTransform* item = UIBuilder::CreateRect(
                "Item" + std::to_string(i), container->transform(), {0.5f, 0.5f}, {120, 120});
            // Deliberately away from the anchor, so that finding the items at 0 later proves the
            // menu moved them.
            item->anchoredPosition = {0, -500};
            items.push_back(item);
        }
        // A sibling of the container and not a child, so it stays visible when the menu hides the
        // items.
        button = UIBuilder::CreateRect("Button", holder->transform(), {0.5f, 0.5f}, {120, 120});
        menu = holder->gameObject().AddComponent<DropDownMenu>();
        menu->dropDownBtn = &button->transform();
        menu->itemsContainer = &container->gameObject();
        menu->spaceBetweenItems = 150.0f;
        // The menu gathers its items and closes itself in this frame, after its fields are set.
        engine->Tick();
    }

    std::vector<float> ItemYs() const {
        std::vector<float> ys;
        for (RectTransform* it : items) ys.push_back(it->anchoredPosition.y);
        return ys;
    }

    RectTransform* container = nullptr;
    RectTransform* button = nullptr;
    // In creation order, which is also the order in which the menu stacks them below the button.
    std::vector<RectTransform*> items;
    DropDownMenu* menu = nullptr;
};

TEST_F(DropDownMenuTest, OpensItemsBelowTheButtonAndIgnoresPressesDuringTheFold) {
    // Closed once the scene starts: hidden, every item back at the anchor.
    EXPECT_EQ(menu->items().size(), 3u);
    EXPECT_FALSE(container->gameObject().ActiveSelf());
    EXPECT_EQ(ItemYs(), (std::vector<float>{0, 0, 0}));

    menu->OnClick();
    EXPECT_TRUE(container->gameObject().ActiveSelf());
    // The fold lasts longer than 0.1 seconds and is over by 0.4, so the second press falls inside
    // it and the checks after it. Had that press counted, the menu would be closing or closed by
    // then.
    engine->RunSeconds(0.1f);
    menu->OnClick();  // still turning: ignored
    engine->RunSeconds(0.3f);
    EXPECT_TRUE(menu->IsOpen()) << "the press during the fold did not close it";
    std::vector<float> ys = ItemYs();
    ASSERT_EQ(ys.size(), 3u);
    // Item i rests at -150 * (i + 1), one spacing below the button for the first.
    EXPECT_NEAR(ys[0], -150.0f, 1e-3f);
    EXPECT_NEAR(ys[1], -300.0f, 1e-3f);
    EXPECT_NEAR(ys[2], -450.0f, 1e-3f);
    // Euler angles read back in the range 0 to 360, so -30 appears as 330.
    EXPECT_NEAR(button->transform().EulerAngles().z, 330.0f, 1e-2f) << "turned by -30 degrees";

    menu->OnClick();
    engine->RunSeconds(0.1f);
    // The container is hidden only when the fold ends; hiding it at the press would cut the
    // animation off.
    EXPECT_TRUE(container->gameObject().ActiveSelf()) << "folding in";
    engine->RunSeconds(0.3f);
    EXPECT_FALSE(container->gameObject().ActiveSelf());
    for (float y : ItemYs()) EXPECT_NEAR(y, 0.0f, 1e-3f);
    float z = button->transform().EulerAngles().z;
    // A turn just short of zero reads as nearly 360, so the distance to the closer end is
    // compared: 359.995 gives 0.005 and passes.
    EXPECT_NEAR(std::fmin(z, 360.0f - z), 0.0f, 1e-2f);
}

}  // namespace
