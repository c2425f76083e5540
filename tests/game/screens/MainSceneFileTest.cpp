#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/src/main/GameContent.h"
#include "content/src/main/MainScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "game/flow/GameManager.h"
#include "game/screens/UIManager.h"
#include "tests/game/screens/MainSceneFixture.h"

namespace {

using Json = nlohmann::json;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// The object entry named name anywhere in the document's tree, or null.
Json* FindEntry(Json& list, const std::string& name) {
    for (Json& o : list) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            if (Json* found = FindEntry(o["children"], name)) return found;
    }
    return nullptr;
}

// The component entry of that type on an object entry, or null.
Json* FindComponent(Json& object, const std::string& type) {
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

class MainSceneFileTest : public MainSceneTest {
protected:
    // Taps the button's centre through the pointer queue, as a finger would: the UI event system
    // finds what is under it and sends the click. False when something else would take the tap.
    bool Tap(const std::string& name) {
        // The module that feeds the queued pointer events to the UI each frame, as a run has.
        engine->Module<InputModule>();
        Button* button = FindButton(name);
        if (!button) return false;
        auto* rect = button->gameObject().GetComponent<RectTransform>();
        const Vector2 centre = rect->LocalToScreen().Apply(rect->LocalRect().Center());
        UIEventSystem* events = UIEventSystem::Current();
        if (!events || events->PressReceiverAt(centre) != &button->gameObject()) return false;
        Input::InjectPointer(PointerPhase::Down, centre, 0);
        engine->RunFrames(1);
        Input::InjectPointer(PointerPhase::Up, centre, 0);
        engine->RunFrames(1);
        Seconds(0.5f);
        return true;
    }
    bool Shows(const Ref<GameObject>& screen) const {
        return screen.Get() && screen.Get()->ActiveInHierarchy();
    }
};

// The committed file is what the builder makes today, so the game and its code agree.
TEST_F(MainSceneFileTest, TheCommittedFileIsWhatTheBuilderMakes) {
    MakeEngine(0, RUBBLE_CONTENT_DIR);
    GameContent::Register();
    const std::string committed =
        ReadText(std::filesystem::path(RUBBLE_CONTENT_DIR) / MainScene::kFile);
    ASSERT_FALSE(committed.empty());
    EXPECT_TRUE(committed == MainScene::Document())
        << "content/data/" << MainScene::kFile
        << " is out of date: run generate_content --out content/data";
}

// Each press goes through the event system to the calls the file binds.
TEST_F(MainSceneFileTest, PressesReachTheHandlersTheFileBinds) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Seconds(1.0f);
    struct Case {
        const char* button;
        std::function<bool()> ran;
        const char* what;
    };
    const int mutedBefore = KeyValueStore::Shared().GetInt("Mute", 0);
    const Case cases[] = {
        {"Settings Button",
         [] {
             Button* sound = FindButton("Sound Toggle");
             return sound && sound->gameObject().ActiveInHierarchy();
         },
         "the settings fold out (DropDownMenu.OnClick)"},
        {"Sound Toggle",
         [mutedBefore] { return KeyValueStore::Shared().GetInt("Mute", 0) != mutedBefore; },
         "the sound is muted (UIManager.OnBtnMute)"},
        {"Shop Button", [this] { return Shows(ui->projectileShopScreen); },
         "the projectile shop opens (UIManager.OpenProjectileShop)"},
        {"Heroes Tab", [this] { return Shows(ui->characterShopScreen); },
         "the character shop opens (UIManager.OpenCharacterShop)"},
        {"Close Shop Button",
         [this] { return !Shows(ui->characterShopScreen) && !Shows(ui->projectileShopScreen); },
         "the shop closes (UIManager.CloseShops)"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.ran()) << c.button << ": already " << c.what;
        ASSERT_TRUE(Tap(c.button)) << c.button << " cannot be tapped";
        EXPECT_TRUE(c.ran()) << c.button << ": expected " << c.what;
    }
}

// A maker's edit of the file changes the game with no rebuild: a press rebound to another
// method and a label's text.
TEST_F(MainSceneFileTest, EditingTheFileChangesTheGame) {
    Json doc = Json::parse(ReadText(MainFile()));
    Json* shop = FindEntry(doc["objects"], "Shop Button");
    ASSERT_NE(shop, nullptr);
    Json* click = FindComponent(*shop, "Button");
    ASSERT_NE(click, nullptr);
    ASSERT_EQ((*click)["onClick"].size(), 1u);
    ASSERT_EQ((*click)["onClick"][0]["method"], "OpenProjectileShop");
    (*click)["onClick"][0]["method"] = "OpenCharacterShop";
    Json* hint = FindEntry(doc["objects"], "Tap To Play");
    ASSERT_NE(hint, nullptr);
    Json* text = FindComponent(*hint, "Text");
    ASSERT_NE(text, nullptr);
    (*text)["text"] = "GO!";
    std::ofstream(MainFile(), std::ios::binary | std::ios::trunc) << doc.dump(1, '\t');

    LogCapture log;
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Seconds(1.0f);
    Text* label = nullptr;
    for (Text* t : Engine::FindObjectsOfType<Text>(true))
        if (t->gameObject().Name() == "Tap To Play") label = t;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "GO!");
    ASSERT_TRUE(Tap("Shop Button"));
    EXPECT_TRUE(Shows(ui->characterShopScreen));
    EXPECT_FALSE(Shows(ui->projectileShopScreen));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A binding to a method nobody registered is one line naming the file and the object; the
// scene still loads and the other buttons work.
TEST_F(MainSceneFileTest, AnUnknownMethodInTheFileIsReportedAndTheRestLoads) {
    Json doc = Json::parse(ReadText(MainFile()));
    Json* shop = FindEntry(doc["objects"], "Shop Button");
    ASSERT_NE(shop, nullptr);
    (*FindComponent(*shop, "Button"))["onClick"][0]["method"] = "OpenTheMoon";
    std::ofstream(MainFile(), std::ios::binary | std::ios::trunc) << doc.dump(1, '\t');

    LogCapture log;
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(log.Count("unknown method 'OpenTheMoon'"), 1);
    EXPECT_EQ(log.Count("Shop Button"), 1);
    Seconds(1.0f);
    ASSERT_TRUE(Tap("Shop Button"));
    EXPECT_FALSE(Shows(ui->projectileShopScreen));
    ASSERT_TRUE(Tap("Settings Button"));
    Button* sound = FindButton("Sound Toggle");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->gameObject().ActiveInHierarchy());
}

}  // namespace
