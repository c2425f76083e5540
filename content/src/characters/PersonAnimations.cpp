/*
 * Builds the people's animation from code: key poses become clips, and the clips become the states
 * of one controller per idle behaviour. Poses start from a few shared base poses and are adjusted
 * by copying and overwriting bones; MakeClip and Loop turn them into keyed clips, and MakeClips
 * collects those in a map under their asset names. Controller looks its clips up in that map by
 * name, so a name has to match in both places. Clips and controllers are made once, on first use,
 * and shared from then on. Controllers() must run for the current registry to know them, as it
 * registers both kinds on each call.
 */
#include "content/src/characters/PersonAnimations.h"

#include <array>
#include <functional>
#include <map>

#include "content/src/characters/PersonSkeleton.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace {

using S = PersonSkeleton;
using Mode = AnimatorController::ConditionMode;
using Type = AnimatorController::ParameterType;

// A key pose: Euler degrees per bone and the hips' position (x, y, z) in the rig's space.
struct Pose {
    // Bones a pose never sets stay at zero rotation, and MakeClip keys those zeros too, so an
    // unset bone is actively held straight and does not keep its angle from the previous key.
    std::array<Vector3, S::kCount> euler{};
    Vector3 hips{0.0f, S::kHipsHeight, 0.0f};

    // Replaces all three angles of the bone and adds nothing to what was there: setting Spine on a
    // pose that already leans drops the old lean. The bone must lie in 0 to kCount - 1, as the
    // array access has no bounds check. Returning the pose lets calls be chained.
    Pose& Set(int bone, const Vector3& e) {
        euler[static_cast<size_t>(bone)] = e;
        return *this;
    }
    Pose& At(const Vector3& h) {
        hips = h;
        return *this;
    }
    // Changes the hips' height only, so a sideways shift made earlier with At survives; At
    // replaces all three coordinates.
    Pose& Y(float y) {
        hips.y = y;
        return *this;
    }
};

// Standing relaxed: arms a touch away from the body.
Pose Stand() {
    // Left and right limbs mirror each other by flipping the sign of z, here -8 and 8. The other
    // poses spread arms and legs by the same rule.
    Pose p;
    p.Set(S::ArmL, {0.0f, 0.0f, -8.0f}).Set(S::ArmR, {0.0f, 0.0f, 8.0f});
    p.Set(S::ForearmL, {-8.0f, 0.0f, 0.0f}).Set(S::ForearmR, {-8.0f, 0.0f, 0.0f});
    return p;
}

// Sitting upright with the forearms forward. The thighs swing -88 degrees about x and the shins 88
// back, so the two cancel and the lower legs hang almost vertically; change one and the other has
// to follow.
Pose Seated() {
    Pose p;
    p.Y(PersonAnimations::kSeatedHipsHeight);
    p.Set(S::ThighL, {-88.0f, 0.0f, -4.0f}).Set(S::ThighR, {-88.0f, 0.0f, 4.0f});
    p.Set(S::ShinL, {88.0f, 0.0f, 0.0f}).Set(S::ShinR, {88.0f, 0.0f, 0.0f});
    p.Set(S::Spine, {-6.0f, 0.0f, 0.0f});
    p.Set(S::ArmL, {-30.0f, 0.0f, -12.0f}).Set(S::ArmR, {-30.0f, 0.0f, 12.0f});
    p.Set(S::ForearmL, {-45.0f, 0.0f, 0.0f}).Set(S::ForearmR, {-45.0f, 0.0f, 0.0f});
    return p;
}

// Flat on the back on the floor, head towards -Z of the rig.
Pose OnBack() {
    Pose p;
    // Turning the hips alone lays the whole body down, since the other bones follow them; limb
    // angles therefore stay relative to the torso, just as in the standing poses.
    p.Y(0.2f).Set(S::Hips, {-90.0f, 0.0f, 0.0f});
    p.Set(S::ArmL, {0.0f, 0.0f, -25.0f}).Set(S::ArmR, {0.0f, 0.0f, 25.0f});
    p.Set(S::ThighL, {-8.0f, 0.0f, -6.0f}).Set(S::ThighR, {-8.0f, 0.0f, 6.0f});
    p.Set(S::ShinL, {10.0f, 0.0f, 0.0f}).Set(S::ShinR, {10.0f, 0.0f, 0.0f});
    return p;
}

// Flat on the front, head towards +Z of the rig.
Pose OnFront() {
    Pose p;
    p.Y(0.2f).Set(S::Hips, {90.0f, 0.0f, 0.0f});
    p.Set(S::Head, {-25.0f, 0.0f, 0.0f});
    p.Set(S::ArmL, {-20.0f, 0.0f, -30.0f}).Set(S::ArmR, {-20.0f, 0.0f, 30.0f});
    p.Set(S::ForearmL, {-60.0f, 0.0f, 0.0f}).Set(S::ForearmR, {-60.0f, 0.0f, 0.0f});
    return p;
}

// Deep squat with the torso leaning forward. Thighs at -95 and shins at 120 leave the lower legs
// tilted by 25 degrees. Both the get-up from the back and the breakdance spin build on it, so a
// change here shows in both.
Pose Crouch() {
    Pose p;
    p.Y(0.55f).Set(S::Spine, {25.0f, 0.0f, 0.0f});
    p.Set(S::ThighL, {-95.0f, 0.0f, -8.0f}).Set(S::ThighR, {-95.0f, 0.0f, 8.0f});
    p.Set(S::ShinL, {120.0f, 0.0f, 0.0f}).Set(S::ShinR, {120.0f, 0.0f, 0.0f});
    p.Set(S::ArmL, {-40.0f, 0.0f, -15.0f}).Set(S::ArmR, {-40.0f, 0.0f, 15.0f});
    p.Set(S::ForearmL, {-30.0f, 0.0f, 0.0f}).Set(S::ForearmR, {-30.0f, 0.0f, 0.0f});
    return p;
}

// One pose at a time in seconds from the clip's start. The lists below are written in ascending
// time, and MakeClip passes them on without sorting.
struct Key {
    float time;
    Pose pose;
};

// Writes a rotation key for each bone at each key time, converted from Euler degrees to a
// quaternion, but a position key for the hips alone. The other bones thus keep their offsets from
// the skeleton, and only the hips can lift, lower or shift the body.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, const std::vector<Key>& keys,
                                        bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetAssetName(name);
    for (const Key& k : keys) {
        for (int b = 0; b < S::kCount; ++b)
            clip->AddRotationKey(S::Path(b), k.time,
                                 Quaternion::Euler(k.pose.euler[static_cast<size_t>(b)]));
        clip->AddPositionKey(S::Path(S::Hips), k.time, k.pose.hips);
    }
    clip->SetLoop(loop);
    return clip;
}

// A looping clip from poses spread evenly over its length (the first pose closes the loop).
std::shared_ptr<AnimationClip> Loop(const std::string& name, float length,
                                    const std::vector<Pose>& poses) {
    // Needs at least one pose, because the closing key copies the first. With n poses the step is
    // length / n, which leaves the last step for the way back: Look_A has four poses in 4 s, so
    // keys fall at 0, 1, 2 and 3 s and the first pose returns at 4 s.
    std::vector<Key> keys;
    const float step = length / static_cast<float>(poses.size());
    for (size_t i = 0; i < poses.size(); ++i)
        keys.push_back({step * static_cast<float>(i), poses[i]});
    keys.push_back({length, poses.front()});
    return MakeClip(name, keys, true);
}

// Makes the whole clip set anew on each call; Clips() keeps the one result that is used. Within a
// block, a pose copied from another inherits its bones, so only the differences are written out.
std::map<std::string, std::shared_ptr<AnimationClip>> MakeClips() {
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    // Files a clip under its own asset name. The move is only a cast until the assignment runs, so
    // the name can still be read from c to form the key.
    auto add = [&](std::shared_ptr<AnimationClip> c) { clips[c->AssetName()] = std::move(c); };

    // Looking around: the head turns from side to side, the chest breathes.
    {
        Pose a = Stand(), l = Stand(), r = Stand();
        l.Set(S::Head, {-4.0f, -40.0f, 0.0f}).Set(S::Spine, {2.0f, -10.0f, 0.0f});
        r.Set(S::Head, {-4.0f, 40.0f, 0.0f}).Set(S::Spine, {2.0f, 10.0f, 0.0f});
        // The centre pose appears twice so that the head pauses at the middle on its way to either
        // side.
        add(Loop("person/Look_A", 4.0f, {a, l, a, r}));
        // Scratching the head, weight on one leg.
        Pose s = Stand(), t = Stand();
        s.At({0.04f, S::kHipsHeight - 0.01f, 0.0f}).Set(S::Hips, {0.0f, 0.0f, 4.0f});
        s.Set(S::ArmR, {-100.0f, 0.0f, 30.0f}).Set(S::ForearmR, {-110.0f, 0.0f, 0.0f});
        s.Set(S::Head, {8.0f, 10.0f, -8.0f});
        t = s;
        t.Set(S::ForearmR, {-125.0f, 0.0f, 0.0f}).Set(S::Head, {8.0f, -5.0f, -12.0f});
        add(Loop("person/Look_B", 2.0f, {s, t, s, t}));
    }
    // Seated: looking about, then leaning back.
    {
        Pose a = Seated(), l = Seated(), r = Seated();
        l.Set(S::Head, {0.0f, -35.0f, 0.0f});
        r.Set(S::Head, {0.0f, 30.0f, 0.0f});
        add(Loop("person/Sit_A", 5.0f, {a, l, a, r}));
        Pose b = Seated(), c = Seated();
        b.Set(S::Spine, {-14.0f, 0.0f, 0.0f}).Set(S::ArmR, {-60.0f, 0.0f, 70.0f});
        b.Set(S::ForearmR, {-80.0f, 0.0f, 0.0f}).Set(S::Head, {-10.0f, 15.0f, 0.0f});
        // Leaning back stays as it is in c; only the head and the left thigh move between the two
        // keys.
        c = b;
        c.Set(S::Head, {-10.0f, -10.0f, 0.0f}).Set(S::ThighL, {-80.0f, 0.0f, -4.0f});
        add(Loop("person/Sit_B", 4.0f, {b, c}));
    }
    // Silly dancing: arms out flapping with bouncing knees, then a side-to-side sway.
    {
        Pose up = Stand(), down = Stand();
        up.Set(S::ArmL, {-20.0f, 0.0f, -80.0f}).Set(S::ArmR, {-20.0f, 0.0f, 80.0f});
        up.Set(S::ForearmL, {-70.0f, 0.0f, 0.0f}).Set(S::ForearmR, {-70.0f, 0.0f, 0.0f});
        up.Set(S::Head, {0.0f, 0.0f, 12.0f}).Set(S::Hips, {0.0f, 15.0f, 0.0f});
        // Copying first keeps the forearms bent at -70 in both poses; height, hips, upper arms,
        // legs and head are then overwritten for the low beat.
        down = up;
        down.Y(S::kHipsHeight - 0.07f).Set(S::Hips, {0.0f, -15.0f, 0.0f});
        down.Set(S::ArmL, {-20.0f, 0.0f, -35.0f}).Set(S::ArmR, {-20.0f, 0.0f, 35.0f});
        // The knees bend while the hips drop by 0.07, which keeps the feet near the floor during
        // the bounce.
        down.Set(S::ThighL, {-25.0f, 0.0f, 0.0f}).Set(S::ThighR, {-25.0f, 0.0f, 0.0f});
        down.Set(S::ShinL, {45.0f, 0.0f, 0.0f}).Set(S::ShinR, {45.0f, 0.0f, 0.0f});
        down.Set(S::Head, {0.0f, 0.0f, -12.0f});
        add(Loop("person/Dance_A", 1.0f, {up, down}));
        Pose l = Stand(), r = Stand();
        l.At({-0.08f, S::kHipsHeight - 0.03f, 0.0f}).Set(S::Hips, {0.0f, 0.0f, -10.0f});
        l.Set(S::ArmL, {-90.0f, 0.0f, -30.0f}).Set(S::ArmR, {-90.0f, 0.0f, 30.0f});
        l.Set(S::ThighR, {-40.0f, 0.0f, 10.0f}).Set(S::ShinR, {60.0f, 0.0f, 0.0f});
        l.Set(S::Spine, {0.0f, 0.0f, 12.0f});
        r = l;
        r.At({0.08f, S::kHipsHeight - 0.03f, 0.0f}).Set(S::Hips, {0.0f, 0.0f, 10.0f});
        // The copy from l brought its raised right leg along, so it has to be zeroed before the
        // left one is lifted, otherwise both legs would be up.
        r.Set(S::ThighR, {0.0f, 0.0f, 0.0f}).Set(S::ShinR, {0.0f, 0.0f, 0.0f});
        r.Set(S::ThighL, {-40.0f, 0.0f, -10.0f}).Set(S::ShinL, {60.0f, 0.0f, 0.0f});
        r.Set(S::Spine, {0.0f, 0.0f, -12.0f});
        add(Loop("person/Dance_B", 1.2f, {l, r}));
    }
    // Breakdancing: top-rock steps, then a crouched spin on the spot.
    {
        Pose l = Stand(), r = Stand();
        l.Y(S::kHipsHeight - 0.06f).Set(S::Spine, {15.0f, 20.0f, 0.0f});
        l.Set(S::ThighL, {-50.0f, 0.0f, 0.0f}).Set(S::ShinL, {70.0f, 0.0f, 0.0f});
        l.Set(S::ArmL, {-70.0f, 0.0f, -20.0f}).Set(S::ForearmL, {-90.0f, 0.0f, 0.0f});
        l.Set(S::ArmR, {-30.0f, 0.0f, 60.0f}).Set(S::ForearmR, {-40.0f, 0.0f, 0.0f});
        r = Stand();
        r.Y(S::kHipsHeight - 0.06f).Set(S::Spine, {15.0f, -20.0f, 0.0f});
        r.Set(S::ThighR, {-50.0f, 0.0f, 0.0f}).Set(S::ShinR, {70.0f, 0.0f, 0.0f});
        r.Set(S::ArmR, {-70.0f, 0.0f, 20.0f}).Set(S::ForearmR, {-90.0f, 0.0f, 0.0f});
        r.Set(S::ArmL, {-30.0f, 0.0f, -60.0f}).Set(S::ForearmL, {-40.0f, 0.0f, 0.0f});
        add(Loop("person/Break_A", 1.0f, {l, r}));
        std::vector<Key> spin;
        // Nine keys, 0 to 8, turn the hips 45 degrees every 0.15 s: 90 degrees at 0.3 s and 360 at
        // 1.2 s. The last orientation equals the first, so the loop closes without a jump. The
        // steps in between are essential, since a mere pair of 0 and 360 degrees would be the same
        // rotation twice and show no spin.
        for (int i = 0; i <= 8; ++i) {
            Pose c = Crouch();
            c.Set(S::Hips, {0.0f, 45.0f * static_cast<float>(i), 0.0f});
            c.Set(S::ArmL, {-60.0f, 0.0f, -60.0f}).Set(S::ArmR, {-60.0f, 0.0f, 60.0f});
            // Overrides the crouch for the right leg only, stretching it out to the side while the
            // left stays folded under the body.
            c.Set(S::ThighR, {-60.0f, 0.0f, 40.0f}).Set(S::ShinR, {30.0f, 0.0f, 0.0f});
            spin.push_back({0.15f * static_cast<float>(i), c});
        }
        add(MakeClip("person/Break_B", spin, true));
    }
    // Asleep on the floor: slow breathing, then one knee up and an arm under the head.
    {
        Pose a = OnBack(), b = OnBack();
        b.Set(S::Spine, {-4.0f, 0.0f, 0.0f}).Set(S::Head, {-6.0f, 0.0f, 0.0f});
        add(Loop("person/Sleep_A", 3.6f, {a, b}));
        Pose c = OnBack(), d;
        c.Set(S::ArmR, {-100.0f, 0.0f, 35.0f}).Set(S::ForearmR, {-120.0f, 0.0f, 0.0f});
        c.Set(S::ThighL, {-50.0f, 0.0f, -5.0f}).Set(S::ShinL, {90.0f, 0.0f, 0.0f});
        c.Set(S::Head, {0.0f, 20.0f, 0.0f});
        d = c;
        d.Set(S::Spine, {-4.0f, 0.0f, 0.0f});
        add(Loop("person/Sleep_B", 3.6f, {c, d}));
    }
    // Lying while the ragdoll has the body.
    add(Loop("person/Down", 2.0f, {OnBack()}));
    // Getting up from the back: sit up, tuck the legs, rise, with a dizzy wobble at the end.
    {
        // Starts from a plain Pose, so the hips' rotation is zero: between 0 and 0.4 s the torso
        // swings from -90 degrees up to sitting while the hips stay at 0.2.
        Pose sit;
        sit.Y(0.2f).Set(S::Spine, {20.0f, 0.0f, 0.0f});
        sit.Set(S::ThighL, {-90.0f, 0.0f, -8.0f}).Set(S::ThighR, {-90.0f, 0.0f, 8.0f});
        sit.Set(S::ShinL, {10.0f, 0.0f, 0.0f}).Set(S::ShinR, {10.0f, 0.0f, 0.0f});
        sit.Set(S::ArmL, {10.0f, 0.0f, -30.0f}).Set(S::ArmR, {10.0f, 0.0f, 30.0f});
        Pose wobbleL = Stand(), wobbleR = Stand();
        wobbleL.Set(S::Spine, {0.0f, 0.0f, 8.0f}).Set(S::Head, {0.0f, 0.0f, 14.0f});
        wobbleR.Set(S::Spine, {0.0f, 0.0f, -8.0f}).Set(S::Head, {0.0f, 0.0f, -14.0f});
        // Stored directly, without add, so the name is written twice. The two must agree, because
        // the map key is what lookup and registration use.
        clips["person/GetUp_Back"] = MakeClip("person/GetUp_Back",
                                              {{0.0f, OnBack()},
                                               {0.4f, sit},
                                               {0.8f, Crouch()},
                                               {1.15f, wobbleL},
                                               {1.4f, wobbleR},
                                               {1.6f, Stand()}},
                                              false);
        Pose push = OnFront();
        push.Y(0.35f).Set(S::Hips, {60.0f, 0.0f, 0.0f});
        push.Set(S::ArmL, {-80.0f, 0.0f, -10.0f}).Set(S::ArmR, {-80.0f, 0.0f, 10.0f});
        // The copied forearms are bent by -60; setting them to zero straightens the elbows, which
        // makes the push off the floor.
        push.Set(S::ForearmL, {0.0f, 0.0f, 0.0f}).Set(S::ForearmR, {0.0f, 0.0f, 0.0f});
        Pose kneel;
        kneel.Y(0.5f).Set(S::Spine, {20.0f, 0.0f, 0.0f});
        kneel.Set(S::ThighL, {-90.0f, 0.0f, 0.0f}).Set(S::ShinL, {90.0f, 0.0f, 0.0f});
        // The right thigh at -10 and shin at 100 add up to 90 degrees, so that lower leg lies
        // along the floor, while the left one, at -90 and 90, stands upright on its foot.
        kneel.Set(S::ThighR, {-10.0f, 0.0f, 0.0f}).Set(S::ShinR, {100.0f, 0.0f, 0.0f});
        clips["person/GetUp_Front"] = MakeClip("person/GetUp_Front",
                                               {{0.0f, OnFront()},
                                                {0.4f, push},
                                                {0.8f, kneel},
                                                {1.15f, wobbleR},
                                                {1.4f, wobbleL},
                                                {1.6f, Stand()}},
                                               false);
    }
    // Freaking out: hopping mad with both fists up.
    {
        Pose hop = Stand(), land = Stand();
        hop.Y(S::kHipsHeight + 0.12f);
        hop.Set(S::ArmL, {-100.0f, 0.0f, -40.0f}).Set(S::ArmR, {-100.0f, 0.0f, 40.0f});
        hop.Set(S::ForearmL, {-80.0f, 0.0f, 0.0f}).Set(S::ForearmR, {-80.0f, 0.0f, 0.0f});
        hop.Set(S::ThighL, {-30.0f, 0.0f, 0.0f}).Set(S::ShinL, {60.0f, 0.0f, 0.0f});
        land = hop;
        // The left leg was bent in the copied hop, so thigh and shin are reset to land on straight
        // legs.
        land.Y(S::kHipsHeight - 0.05f)
            .Set(S::ThighL, {0.0f, 0.0f, 0.0f})
            .Set(S::ShinL, {0.0f, 0.0f, 0.0f});
        land.Set(S::ForearmL, {-120.0f, 0.0f, 0.0f}).Set(S::ForearmR, {-120.0f, 0.0f, 0.0f});
        land.Set(S::Head, {10.0f, 0.0f, 0.0f});
        clips["person/Freakout"] = MakeClip("person/Freakout",
                                            {{0.0f, Stand()},
                                             {0.2f, hop},
                                             {0.4f, land},
                                             {0.6f, hop},
                                             {0.8f, land},
                                             {1.0f, Stand()}},
                                            false);
    }
    // The taunts: a shaken fist, a head-shaking "no way", a stomp with arms wide.
    {
        Pose a = Stand(), b = Stand();
        a.Set(S::ArmR, {-100.0f, 0.0f, 10.0f}).Set(S::ForearmR, {-60.0f, 0.0f, 0.0f});
        a.Set(S::Spine, {8.0f, 0.0f, 0.0f});
        b = a;
        b.Set(S::ForearmR, {-100.0f, 0.0f, 0.0f});
        clips["person/Taunt_0"] = MakeClip("person/Taunt_0",
                                           {{0.0f, Stand()},
                                            {0.2f, a},
                                            {0.4f, b},
                                            {0.6f, a},
                                            {0.8f, b},
                                            {1.0f, a},
                                            {1.3f, Stand()}},
                                           false);
        Pose l = Stand(), r = Stand();
        // Gives both poses the same arms, so that only the head moves between them.
        for (Pose* p : {&l, &r}) {
            p->Set(S::ArmL, {-10.0f, 0.0f, -45.0f}).Set(S::ForearmL, {-100.0f, 0.0f, 0.0f});
            p->Set(S::ArmR, {-10.0f, 0.0f, 45.0f}).Set(S::ForearmR, {-100.0f, 0.0f, 0.0f});
        }
        l.Set(S::Head, {0.0f, -35.0f, 0.0f});
        r.Set(S::Head, {0.0f, 35.0f, 0.0f});
        clips["person/Taunt_1"] = MakeClip("person/Taunt_1",
                                           {{0.0f, Stand()},
                                            {0.2f, l},
                                            {0.4f, r},
                                            {0.6f, l},
                                            {0.8f, r},
                                            {1.0f, l},
                                            {1.3f, Stand()}},
                                           false);
        Pose up = Stand(), stomp = Stand();
        for (Pose* p : {&up, &stomp})
            p->Set(S::ArmL, {0.0f, 0.0f, -75.0f}).Set(S::ArmR, {0.0f, 0.0f, 75.0f});
        up.Set(S::ThighR, {-70.0f, 0.0f, 0.0f}).Set(S::ShinR, {80.0f, 0.0f, 0.0f});
        // stomp starts from Stand and not from up, so its right leg is already straight and comes
        // down from -70 degrees within 0.2 s.
        stomp.Y(S::kHipsHeight - 0.04f).Set(S::Head, {15.0f, 0.0f, 0.0f});
        clips["person/Taunt_2"] = MakeClip("person/Taunt_2",
                                           {{0.0f, Stand()},
                                            {0.25f, up},
                                            {0.45f, stomp},
                                            {0.7f, up},
                                            {0.9f, stomp},
                                            {1.2f, Stand()}},
                                           false);
    }
    return clips;
}

// Clips and controllers are immutable once made: one set serves every engine of the process.
const std::map<std::string, std::shared_ptr<AnimationClip>>& Clips() {
    // Made on the first call; the language guarantees a single initialisation even if several
    // threads arrive together. Callers get references into this map, which is never changed
    // afterwards.
    static const std::map<std::string, std::shared_ptr<AnimationClip>> clips = MakeClips();
    return clips;
}

// Condition that holds when the parameter is set. The 0.0 merely fills the comparison value, which
// matters for the Equals conditions of the taunts.
AnimatorController::Condition If(const char* p) {
    return {Mode::If, p, 0.0f};
}
AnimatorController::Condition IfNot(const char* p) {
    return {Mode::IfNot, p, 0.0f};
}

// One behaviour's controller: two idle moves swapped by "SwitchBasicMove", lying on "Down",
// getting up on "GetUp" (back or front by "GetUpOnBack"), then either the freak-out and the
// taunt "RandomTauntIndex" picks or straight back to the idle. A person who sat or slept
// stands afterwards ("StopSitting" says a seated one has been knocked off its seat).
std::shared_ptr<AnimatorController> Controller(const std::string& name, const char* idleA,
                                               const char* idleB, bool standsAfter) {
    auto c = std::make_shared<AnimatorController>();
    c->SetAssetName(name);
    c->AddParameter({"Down", Type::Trigger});
    c->AddParameter({"GetUp", Type::Trigger});
    c->AddParameter({"SwitchBasicMove", Type::Trigger});
    c->AddParameter({"StopSitting", Type::Bool});
    c->AddParameter({"GetUpOnBack", Type::Bool});
    c->AddParameter({"Freakout", Type::Bool});
    c->AddParameter({"RandomTauntIndex", Type::Int});
    // at() throws for an unknown name, so a misspelt clip fails while the controller is built and
    // does not leave a state without a clip.
    auto clip = [](const char* n) { return Clips().at(n); };
    c->AddState({"IdleA", clip(idleA)});
    c->AddState({"IdleB", clip(idleB)});
    // The state that ends a recovery. For a seated or sleeping person it is the extra Stand state,
    // from which no transition leads back to the idle pair; for the others it is IdleA.
    const char* after = "IdleA";
    if (standsAfter) {
        c->AddState({"Stand", clip("person/Look_A")});
        after = "Stand";
    }
    c->AddState({"Lying", clip("person/Down")});
    c->AddState({"GetUpBack", clip("person/GetUp_Back")});
    c->AddState({"GetUpFront", clip("person/GetUp_Front")});
    c->AddState({"Freakout", clip("person/Freakout")});
    // Three taunts are assumed here, in the transition loop below and in the clip names Taunt_0 to
    // Taunt_2; another taunt needs all of these extended. The temporary name string lives until
    // the AddState call has finished, so its c_str() stays valid.
    for (int i = 0; i < 3; ++i)
        c->AddState(
            {"Taunt" + std::to_string(i), clip(("person/Taunt_" + std::to_string(i)).c_str())});
    c->SetDefaultState("IdleA");
    c->AddTransition({"IdleA", "IdleB", {If("SwitchBasicMove")}, std::nullopt, 0.4f});
    c->AddTransition({"IdleB", "IdleA", {If("SwitchBasicMove")}, std::nullopt, 0.4f});
    // The only transition into Lying, and the only one that names no source state.
    c->AddTransition({"", "Lying", {If("Down")}, std::nullopt, 0.1f});
    // No fade out of Lying: the ragdoll has the visible body then, and the character blends
    // it into the get-up clip's first pose itself; a fade would start that blend from Lying's
    // on-back pose.
    c->AddTransition({"Lying", "GetUpBack", {If("GetUp"), If("GetUpOnBack")}, std::nullopt, 0.0f});
    c->AddTransition(
        {"Lying", "GetUpFront", {If("GetUp"), IfNot("GetUpOnBack")}, std::nullopt, 0.0f});
    // Both get-up clips play to their end (1.0) before leaving. If and IfNot on the same flag
    // exclude each other, so exactly one way out is open, whichever value the flag has.
    for (const char* from : {"GetUpBack", "GetUpFront"}) {
        c->AddTransition({from, "Freakout", {If("Freakout")}, 1.0f, 0.15f});
        c->AddTransition({from, after, {IfNot("Freakout")}, 1.0f, 0.3f});
    }
    // An index of 1 leads to Taunt1 once the freak-out has played through. A value outside 0 to 2
    // satisfies none of these conditions, so the index has to be set within that range.
    for (int i = 0; i < 3; ++i) {
        const std::string t = "Taunt" + std::to_string(i);
        c->AddTransition({"Freakout",
                          t,
                          {{Mode::Equals, "RandomTauntIndex", static_cast<float>(i)}},
                          1.0f,
                          0.15f});
        // Without conditions, the end of the taunt clip alone triggers the return.
        c->AddTransition({t, after, {}, 1.0f, 0.3f});
    }
    return c;
}

}  // namespace

// Returns the controllers in the order of the table below, the same shared objects on each call,
// and registers them together with their clips as a side effect.
std::vector<std::shared_ptr<AnimatorController>> PersonAnimations::Controllers() {
    std::vector<std::shared_ptr<AnimatorController>> out;
    const struct {
        const char* name;
        const char* a;
        const char* b;
        bool standsAfter;
    } defs[] = {
        {"LookingAround", "person/Look_A", "person/Look_B", false},
        {"Sitting", "person/Sit_A", "person/Sit_B", true},
        {"SillyDancing", "person/Dance_A", "person/Dance_B", false},
        {"Breakdancing", "person/Break_A", "person/Break_B", false},
        {"Sleeping", "person/Sleep_A", "person/Sleep_B", true},
    };
    // The lambda uses defs by reference, which is fine because it runs at once, during the first
    // call, and is not kept. Later calls reuse the list and only repeat the registration.
    static const std::vector<std::shared_ptr<AnimatorController>> made = [&] {
        std::vector<std::shared_ptr<AnimatorController>> list;
        for (const auto& d : defs) list.push_back(Controller(d.name, d.a, d.b, d.standsAfter));
        return list;
    }();
    // Registered by name for scene files and tools (the registry may have been cleared since).
    for (const std::shared_ptr<AnimatorController>& c : made) {
        Assets::Register<AnimatorController>(c->AssetName(), c);
        out.push_back(c);
    }
    for (const auto& [name, clip] : Clips()) Assets::Register<AnimationClip>(name, clip);
    return out;
}

// Hands out the shared clip itself, so altering it would show in each controller that plays it. An
// unknown name gives null, unlike the throwing lookup in Controller.
std::shared_ptr<AnimationClip> PersonAnimations::Clip(const std::string& pName) {
    auto it = Clips().find(pName);
    return it == Clips().end() ? nullptr : it->second;
}

// The names come in the map's sorted order, not in the order the clips are made: person/Break_A is
// first, although the Look clips are built before it.
std::vector<std::string> PersonAnimations::ClipNames() {
    std::vector<std::string> names;
    for (const auto& [name, clip] : Clips()) names.push_back(name);
    return names;
}
