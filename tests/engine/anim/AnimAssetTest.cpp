/*
 * Checks that animation clips and controllers survive the trip to JSON files and back, and that
 * damaged files lose only their unreadable parts. Assets are saved or written as raw text under
 * the fixture's content folder, then fetched by name through Assets, so file paths, parsing and
 * name lookup are exercised together. What was loaded is then played on the fixture's rig, because
 * equal JSON alone would not show that the result drives bones.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneSerializer.h"
#include "tests/engine/anim/AnimFixture.h"

namespace {

class AnimAssetTest : public AnimTest {
protected:
    void Write(const std::string& relative, const std::string& text) {
        // The parent folders are created first, since an ofstream does not make them. The stream
        // is a temporary that closes at the end of its statement, so the text is on disk before a
        // test asks Assets for it.
        std::filesystem::path p = std::filesystem::path(engine->ContentPath(relative));
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
};

TEST_F(AnimAssetTest, ClipsAndControllersRoundTripThroughTheContentFolder) {
    auto wave = Rise(true);
    wave->AddRotationKey("Hips/Spine/Head", 0.5f, Quaternion::Euler(10, 20, 30));
    wave->AddScaleKey("Hips", 1.0f, {2, 2, 2});
    wave->AddEvent(0.25f, "Wave");
    // The last key sits at 1 s, so a length of 1.5 s can only come back if it is stored apart from
    // the keys.
    wave->SetLength(1.5f);
    ASSERT_TRUE(wave->Save(AnimationClip::ContentPath("anim-test-wave")));

    auto loaded = Assets::Get<AnimationClip>("anim-test-wave");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ToJson(), wave->ToJson());
    EXPECT_FLOAT_EQ(loaded->Length(), 1.5f);
    EXPECT_TRUE(loaded->Loop());

    auto c = std::make_shared<Controller>();
    c->AddParameter(Param("Speed", Type::Float));
    c->AddParameter(Param("Hit", Type::Trigger));
    c->AddState(State("Idle", Pose(0, 0)));
    // This state uses the clip that Assets returned, not the local wave, so the reloaded
    // controller can be compared with it by pointer.
    Controller::State waving = State("Waving", loaded);
    waving.speed = 2.0f;
    waving.loop = false;
    c->AddState(waving);
    c->SetDefaultState("Waving");
    Controller::Transition t =
        Link("", "Idle", {{Mode::If, "Hit"}, {Mode::Greater, "Speed", 0.5f}}, 0.3f);
    // Set away from its default so that the JSON comparison covers it.
    t.exitTime = 0.9f;
    c->AddTransition(t);
    ASSERT_TRUE(c->Save(AnimatorController::ContentPath("AnimTestWaving")));

    auto back = Assets::Get<AnimatorController>("AnimTestWaving");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AssetName(), "AnimTestWaving");
    EXPECT_EQ(back->States()[1].clip, loaded) << "clips resolve through the registry";
    EXPECT_EQ(back->States()[0].clip, nullptr) << "an unnamed clip is not written";
    EXPECT_EQ(back->ToJson(), c->ToJson());
    // An empty from name stands for a transition that can leave any state, and it must still
    // resolve that way after loading.
    EXPECT_EQ(back->Resolved(0).from, Controller::AnyState);

    animator->SetController(back);
    animator->SetSpeed(0.5f);
    // 0.5 s times 0.5 times 2 gives 0.5 s of clip time, a third of the 1.5 s length. Hit was never
    // set, so the any-state transition stays out of the way.
    animator->Evaluate(0.5f);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f / 1.5f, 1e-5f)
        << "animator speed 0.5, state speed 2";

    // The reflected fields name the controller; a clone gets it and poses its own bones.
    nlohmann::json saved = SceneSerializer::Save({rig});
    const nlohmann::json& comps = saved["objects"][0]["components"];
    ASSERT_EQ(comps.size(), 1u);
    EXPECT_EQ(comps[0]["type"], "Animator");
    EXPECT_EQ(comps[0]["controller"], "AnimTestWaving");
    EXPECT_EQ(comps[0]["speed"], 0.5f);
    GameObject* clone = GameObject::Instantiate(*rig);
    auto* cloned = clone->GetComponent<Animator>();
    ASSERT_EQ(cloned->Controller(), back);
    Vector3 before = hips->LocalPosition();
    // The same two speeds cancel out, so the clone plays 0.25 s and its hips rise to 0.25 * 2 =
    // 0.5. Had it carried on from the original's 0.5 s, the height would be 1.5.
    cloned->Evaluate(0.25f);
    EXPECT_NEAR(clone->transform().Find("Hips")->LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_EQ(hips->LocalPosition(), before);
}

TEST_F(AnimAssetTest, BadFilesAreReportedAndKeepWhatIsReadable) {
    // The capture must exist before the first load, as the messages checked below are logged while
    // files are read.
    LogCapture log;
    Write("anim/anim-test-broken.json", "{\"curves\": [");
    EXPECT_EQ(Assets::Get<AnimationClip>("anim-test-broken"), nullptr);
    EXPECT_TRUE(log.Contains("anim-test-broken.json"));
    EXPECT_EQ(Assets::Get<AnimationClip>("anim-test-absent"), nullptr);

    // Three entries are bad: a position key holding a string, a rotation key with five numbers and
    // a curve without a path. Two position keys and one rotation key remain, all on Hips.
    Write("anim/anim-test-partial.json", R"({"loop": true, "curves": [
        {"path": "Hips", "position": [[0, 0, 1, 0], [1, "x", 0, 0], [2, 0, 3, 0]],
                         "rotation": [[0, 0, 90, 0], [1, 0, 0, 0, 0]]},
        {"position": []}]})");
    auto partial = Assets::Get<AnimationClip>("anim-test-partial");
    ASSERT_NE(partial, nullptr);
    ASSERT_EQ(partial->Curves().size(), 1u);
    EXPECT_EQ(partial->Curves()[0].positions.size(), 2u);
    EXPECT_EQ(partial->Curves()[0].rotations.size(), 1u);
    EXPECT_TRUE(log.Contains("curves[0].position[1]"));
    EXPECT_TRUE(log.Contains("curves[0].rotation[1]"));
    EXPECT_TRUE(log.Contains("curves[1]"));

    // The transitions fail in turn on a missing parameter, a missing state, a mode that does not
    // fit a trigger, and a condition without a mode. Only the last is left out of the list; the
    // other three stay but cannot fire.
    Write("anim/controllers/AnimTestBad.json", R"({
        "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Odd", "type": "Colour"}],
        "states": [{"name": "A", "clip": "anim-test-partial"}, {"name": "B", "clip": "anim-test-absent"}],
        "defaultState": "Nowhere",
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Gone", "mode": "If"}]},
                        {"from": "A", "to": "C"},
                        {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "Greater"}]},
                        {"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]}]})");
    auto bad = Assets::Get<AnimatorController>("AnimTestBad");
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(log.Contains("Colour"));
    EXPECT_TRUE(log.Contains("unknown clip 'anim-test-absent'"));
    EXPECT_TRUE(log.Contains("unknown state 'Nowhere'"));
    EXPECT_TRUE(log.Contains("unknown parameter 'Gone'"));
    EXPECT_TRUE(log.Contains("unknown state 'C'"));
    EXPECT_TRUE(log.Contains("mode Greater does not suit the Trigger parameter 'Go'"));
    EXPECT_EQ(bad->Transitions().size(), 3u)
        << "a transition with an unreadable condition is dropped whole";
    EXPECT_EQ(bad->States()[1].clip, nullptr);

    animator->SetController(bad);
    // With Go set, a transition from A that wrongly counted as usable would have its chance to
    // fire.
    animator->SetTrigger("Go");
    // The default state is unknown, so play starts in A, the first state. Its surviving keys go
    // from y 1 at 0 s to y 3 at 2 s, which gives 1.3 after 0.3 s.
    for (int i = 0; i < 3; ++i) animator->Evaluate(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "A") << "unresolved transitions never fire";
    EXPECT_NEAR(hips->LocalPosition().y, 1.0f + 0.3f * 2.0f / 2.0f, 1e-5f)
        << "the readable keys play";
}

}  // namespace
