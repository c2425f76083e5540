/*
 * Tests how scenes come from JSON files, templates and saved documents, and how they are loaded,
 * unloaded, cloned and written back. The file tests put documents into the engine's content folder
 * with `Write` and load them by scene name, while the round-trip tests hand a saved document to a
 * registered builder. An asynchronous load or unload takes effect during a later `Tick`, whereas
 * `LoadSceneNow` returns a scene that is already filled. Recorder components supply fields to
 * compare and journal lines that show which lifecycle steps ran.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/Templates.h"
#include "tests/engine/core/CoreFixture.h"

namespace {

using Lines = std::vector<std::string>;

class SceneTest : public CoreTest {
protected:
    // Creates the missing folders first, since an ofstream cannot. The stream is a temporary, so
    // the file is flushed and closed when the statement ends and can be loaded straight after.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path p = engine->ContentPath(relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
};

TEST_F(SceneTest, AdditiveLoadCompletesOnALaterFrame) {
    Write("scenes/Room.json", R"({"objects": [
        {"name": "Level", "tag": "Level", "components": [{"type": "Recorder", "value": 7}],
         "children": [{"name": "Lamp", "position": [1, 2, 3]}]}]})");
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Subscribe([&](Scene* s, LoadSceneMode mode) {
        loaded.push_back(s->Name() + (mode == LoadSceneMode::Additive ? " additive" : " single"));
    });
    // The position in this list is the build index: "Room" gets 1, which is checked below and
    // later used to unload it.
    SceneManager::SetBuildList({"Main", "Room"});
    ASSERT_TRUE(SceneManager::LoadSceneAsync("Room", LoadSceneMode::Additive));
    // True from the call above means the load was accepted; the scene cannot be found by name
    // until the next tick.
    EXPECT_EQ(SceneManager::GetSceneByName("Room"), nullptr);
    EXPECT_TRUE(loaded.empty());
    engine->Tick();
    ASSERT_EQ(loaded, (Lines{"Room additive"}));
    Scene* room = SceneManager::GetSceneByName("Room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->BuildIndex(), 1);
    GameObject* level = Engine::FindWithTag("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetComponent<Recorder>()->value, 7);
    EXPECT_EQ(Calls("Level."), (Lines{"Level.Awake", "Level.OnEnable"}))
        << "creation steps run in the load frame; Start and the updates wait for the next one";
    EXPECT_NEAR(level->transform().Find("Lamp")->Position().y, 2.0f, 1e-5);

    // The Ref turns false once the object is destroyed. The raw `level` pointer gives no such sign
    // and must not be used after the unload.
    Ref<GameObject> ref(level);
    ASSERT_TRUE(SceneManager::UnloadSceneAsync(1));
    engine->Tick();
    EXPECT_FALSE(ref);
    EXPECT_EQ(SceneManager::GetSceneByName("Room"), nullptr);
}

TEST_F(SceneTest, SceneNamesCannotLeaveTheContentFolder) {
    LogCapture log;
    // A scene is given by a bare name, so separators of both kinds, an extension and an empty name
    // are all refused.
    for (const char* bad : {"../secret", "a/b", "/etc/passwd", "", "x.json", "..\\x"})
        EXPECT_FALSE(SceneManager::LoadSceneAsync(bad)) << bad;
    // This name is well formed, so it gets as far as the search and fails with a logged message.
    EXPECT_FALSE(SceneManager::LoadSceneAsync("Missing"));
    EXPECT_TRUE(log.Contains("no scene named 'Missing'"));
    EXPECT_FALSE(Templates::IsValidName("../x"));
    // Template names may contain folders, unlike scene names, but an empty part between two
    // slashes is refused.
    EXPECT_FALSE(Templates::IsValidName("props//Chair"));
    EXPECT_TRUE(Templates::IsValidName("props/Chair"));
}

TEST_F(SceneTest, MalformedFilesLogTheFileObjectAndFaultAndLoadTheRest) {
    struct Case {
        const char* doc;
        const char* expectLog;
    };
    // Each document holds one mistake, paired with a part of the log line it must cause. For
    // nested objects the line gives the path, as in "A/B" for the child B of A.
    const Case cases[] = {
        {R"({"objects": [ {"name": "A", )", "malformed JSON"},
        {R"({"things": []})", "needs an \"objects\" list"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "A: unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "valu": 1}]}]})",
         "A field 'Recorder.valu': unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "value": "x"}]}]})",
         "field 'Recorder.value': expected an integer, found a text"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "target": {"ref": 99}}]}]}]})",
         "A/B field 'Recorder.target': dangling reference to object id 99"},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "A field 'position': expected a list of 3 numbers"},
        {R"({"objects": [{"name": "A", "colour": 3}]})", "A: unknown key 'colour'"},
        {R"({"objects": [{"name": "A", "template": "props/None"}]})",
         "unknown template 'props/None'"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A name for each case, "Bad0", "Bad1" and so on, keeps the additively loaded scenes apart
        // and lets the log check tell which file was meant.
        std::string name = "Bad" + std::to_string(i++);
        Write("scenes/" + name + ".json", c.doc);
        LogCapture log;
        Scene* s = SceneManager::LoadSceneNow(name, LoadSceneMode::Additive);
        ASSERT_NE(s, nullptr) << "a bad file still gives a scene: " << name;
        EXPECT_TRUE(log.Contains(c.expectLog)) << name << " should log: " << c.expectLog;
        EXPECT_TRUE(log.Contains("scene '" + name + "'")) << "the file is named";
    }
    // The good parts of a faulty document still load.
    Write("scenes/Partial.json", R"({"objects": [
        {"name": "Good", "components": [{"type": "Recorder", "value": 3, "speed": "fast"}]},
        {"name": "AlsoGood"}]})");
    LogCapture log;
    Scene* s = SceneManager::LoadSceneNow("Partial", LoadSceneMode::Additive);
    ASSERT_EQ(s->RootObjects().size(), 2u);
    // Only the field with the wrong type is dropped: `value` on the same component is still read,
    // and the second root still loads.
    EXPECT_EQ(s->RootObjects()[0]->GetComponent<Recorder>()->value, 3);
    EXPECT_FLOAT_EQ(s->RootObjects()[0]->GetComponent<Recorder>()->speed, 1.5f)
        << "a wrong type keeps the default";
}

TEST_F(SceneTest, CloningRemapsReferencesInsideAndKeepsThoseOutside) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    auto* rr = root->AddComponent<Recorder>();
    auto* cr = child->AddComponent<Recorder>();
    // The references cross in both directions: the root points at the child and its component, the
    // child back at the root's component and out to an unrelated object. This covers references to
    // objects and to components, inside and outside the cloned tree.
    rr->target = child;
    rr->peer = cr;
    rr->numbers = {1, 2, 3};
    cr->target = outside;
    cr->peer = rr;
    // Switched off before the journal is cleared, so what is recorded afterwards comes from
    // cloning alone.
    child->SetActive(false);
    Journal().clear();

    GameObject* clone = GameObject::Instantiate(*root);
    auto* rc = clone->GetComponent<Recorder>();
    GameObject* childClone = &clone->transform().GetChild(0)->gameObject();
    auto* cc = childClone->GetComponent<Recorder>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(clone->Name(), "Root(Clone)");
    // Pointers are compared, not names, because a reference left on the original child would
    // otherwise be easy to miss.
    EXPECT_EQ(rc->target.Get(), childClone);
    EXPECT_EQ(rc->peer.Get(), cc);
    EXPECT_EQ(rc->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cc->target.Get(), outside) << "a reference outside the clone keeps its target";
    EXPECT_EQ(cc->peer.Get(), rc);
    EXPECT_FALSE(childClone->ActiveSelf());
    EXPECT_EQ(Journal(), (Lines{"Root(Clone).Awake", "Root(Clone).OnEnable"}))
        << "the inactive child's component waits for activation";
}

TEST_F(SceneTest, TemplatesAreNeverLiveAndCloneIntoScenes) {
    // The reference to id 2 is local to the template, so each instance must end up pointing at its
    // own handle.
    Write("templates/props/Cup.json", R"({"objects": [
        {"id": 1, "name": "Cup", "components": [{"type": "Recorder", "value": 4, "target": {"ref": 2}}],
         "children": [{"id": 2, "name": "Handle"}]}]})");
    // Three uses of one template: a field that refers to it without making an instance, an
    // instance with its own name and position, and one that sets just the position.
    Write("scenes/Kitchen.json", R"({"objects": [
        {"name": "Shelf", "components": [{"type": "Recorder", "target": {"template": "props/Cup"}}]},
        {"template": "props/Cup", "name": "Cup A", "position": [1, 0, 0]},
        {"template": "props/Cup", "position": [2, 0, 0]}]})");
    engine->RunFrames(3);
    Scene* s = SceneManager::LoadSceneNow("Kitchen", LoadSceneMode::Additive);
    ASSERT_EQ(s->RootObjects().size(), 3u);
    GameObject* proto = Templates::Prototype("props/Cup");
    ASSERT_NE(proto, nullptr);
    EXPECT_FALSE(proto->ActiveInHierarchy());
    // A {"template": ...} reference gives the shared prototype itself, not a copy placed in the
    // scene.
    EXPECT_EQ(s->RootObjects()[0]->GetComponent<Recorder>()->target.Get(), proto);
    GameObject* a = s->RootObjects()[1];
    EXPECT_EQ(a->Name(), "Cup A");
    EXPECT_EQ(a->GetScene(), s);
    EXPECT_NEAR(a->transform().Position().x, 1.0f, 1e-5);
    EXPECT_EQ(a->GetComponent<Recorder>()->target.Get(), &a->transform().GetChild(0)->gameObject());
    // Without a name in the scene file the instance keeps the template's, and gets no "(Clone)"
    // suffix as Instantiate would add.
    EXPECT_EQ(s->RootObjects()[2]->Name(), "Cup");
    engine->Tick();
    // The template's root is named "Cup" too, so a second line here would mean that the prototype
    // had started.
    EXPECT_EQ(Calls("Cup.Start").size(), 1u);
    EXPECT_EQ(Calls("Cup A.Start").size(), 1u) << "the prototype itself never starts";
}

TEST_F(SceneTest, SavedDocumentLoadsBackTheSameTree) {
    GameObject* root = GameObject::Create("Root");
    root->SetTag("Level");
    root->SetLayer(5);
    root->transform().SetLocalEulerAngles({0, 45, 0});
    GameObject* child = GameObject::Create("Child", &root->transform());
    auto* r = root->AddComponent<Recorder>();
    r->label = "hi";
    r->target = child;
    nlohmann::json doc = SceneSerializer::Save({root});
    // The builder takes the place of a scene file. It holds `doc` by reference, which works
    // because LoadSceneNow runs it before returning, while `doc` is still in scope.
    SceneManager::RegisterBuilder("Copy", [&doc](Scene& s) {
        LoadContext ctx("copy");
        SceneSerializer::Build(doc, &s, nullptr, false, ctx);
        EXPECT_EQ(ctx.FaultCount(), 0);
    });
    Scene* s = SceneManager::LoadSceneNow("Copy", LoadSceneMode::Additive);
    GameObject* copy = s->RootObjects().at(0);
    EXPECT_EQ(copy->Tag(), "Level");
    EXPECT_EQ(copy->Layer(), 5);
    // Compared with a tolerance, as the angles pass through a rotation and back.
    EXPECT_NEAR(copy->transform().LocalEulerAngles().y, 45.0f, 1e-3);
    EXPECT_EQ(copy->GetComponent<Recorder>()->label, "hi");
    // The original tree is still alive, so this also shows that the saved reference leads to the
    // copy's child and not to the original.
    EXPECT_EQ(copy->GetComponent<Recorder>()->target.Get(),
              &copy->transform().GetChild(0)->gameObject());
}

// A saved scene plays as the one it was saved from: rotations come back bit for bit (as Euler
// angles where they reproduce them, else as four components) and so do infinite numbers, which
// JSON cannot write as numbers.
TEST_F(SceneTest, SavedRotationsAndInfiniteNumbersComeBackExactly) {
    const Quaternion rotations[] = {
        Quaternion::Identity(),          Quaternion::Euler(0, 45, 0), Quaternion::Euler(0, 0, 180),
        Quaternion::Euler(11.64f, 0, 0), Quaternion::Euler(0, 0, 5),
    };
    // Both infinities and a very small number; the small one would be lost if numbers were written
    // with a fixed count of decimals.
    const float speeds[] = {std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(), 1.0e-30f};
    std::vector<const GameObject*> roots;
    for (size_t i = 0; i < std::size(rotations); ++i) {
        GameObject* go = GameObject::Create("R" + std::to_string(i));
        go->transform().SetLocalRotation(rotations[i]);
        // The three speeds repeat over the five objects: R0 and R3 get +infinity, R1 and R4
        // -infinity, and R2 the small number.
        go->AddComponent<Recorder>()->speed = speeds[i % std::size(speeds)];
        roots.push_back(go);
    }
    nlohmann::json doc = SceneSerializer::Save(roots);
    // Three entries are Euler angles, four would be quaternion components.
    EXPECT_EQ(doc["objects"][0]["rotation"].size(), 3u) << "the identity reads as angles";
    SceneManager::RegisterBuilder("Exact", [&doc](Scene& s) {
        LoadContext ctx("exact");
        SceneSerializer::Build(doc, &s, nullptr, false, ctx);
        EXPECT_EQ(ctx.FaultCount(), 0);
    });
    Scene* s = SceneManager::LoadSceneNow("Exact", LoadSceneMode::Additive);
    // The loop below pairs copies with originals by index, so the counts must match first, and
    // saving and building must both keep the order of the roots.
    ASSERT_EQ(s->RootObjects().size(), std::size(rotations));
    for (size_t i = 0; i < std::size(rotations); ++i) {
        GameObject* copy = s->RootObjects()[i];
        EXPECT_TRUE(copy->transform().LocalRotation() == roots[i]->transform().LocalRotation())
            << copy->Name();
        // Compared without a tolerance: 1.0e-30 read back as 0 would pass a check for nearness.
        EXPECT_EQ(copy->GetComponent<Recorder>()->speed, speeds[i % std::size(speeds)])
            << copy->Name();
    }
}

}  // namespace
