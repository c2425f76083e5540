/*
 * Checks the generated people as data, without running frames: the skin meshes, the character
 * templates with their ragdolls and controllers, and the poses of the animation clips. The parts
 * depend on one another through the skeleton. Meshes index its bones, each template carries a
 * visible and an animated copy of it in the same order, and the clips have to keep within the
 * limits of the joints on the visible copy. The loops run over the catalogues and enums, so most
 * new content is covered without a new test.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/src/characters/CharacterCatalog.h"
#include "content/src/characters/CharacterLook.h"
#include "content/src/characters/PersonAnimations.h"
#include "content/src/characters/PersonSkeleton.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "game/characters/Character.h"
#include "tests/game/content/ContentFixture.h"

namespace {

using Actions = Character::Actions;

// 180 / pi, turning the radians of atan2 into the degrees in which the joint limits are given.
constexpr float kRad2Deg = 57.29577951308232f;

TEST_F(ContentTest, EverySkinIsASkinnedMeshOnTheSharedSkeleton) {
    ASSERT_EQ(CharacterLook::All().size(), 18u);
    for (int k = 0; k < CharacterTypeNames::kCount; ++k) {
        const auto kind = static_cast<CharacterTypes>(k);
        SCOPED_TRACE(CharacterTypeNames::Name(kind));
        std::shared_ptr<Mesh> mesh = Assets::Get<Mesh>(CharacterCatalog::MeshName(kind));
        // A placeholder kind must have no mesh at all, so giving it one means taking it off the
        // placeholder list too.
        if (CharacterTypeNames::IsPlaceholder(kind)) {
            EXPECT_EQ(mesh, nullptr);
            continue;
        }
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->BindPoses().size(), static_cast<size_t>(PersonSkeleton::kCount));
        ASSERT_EQ(mesh->BoneWeights().size(), static_cast<size_t>(mesh->VertexCount()));
        // Each vertex has its own weight entry, and its first bone must be an index into the
        // skeleton; one outside 0 to kCount - 1 would have no bind pose to go with it.
        for (const BoneWeight& w : mesh->BoneWeights()) {
            ASSERT_GE(w.bone[0], 0);
            ASSERT_LT(w.bone[0], PersonSkeleton::kCount);
        }
    }
}

TEST_F(ContentTest, EveryBehaviourHasItsControllerAndARagdollOnBothSkeletons) {
    // Sleeping is the upper bound of the loop, so a behaviour with a higher enum value is covered
    // only once this bound is moved.
    for (int a = 0; a <= static_cast<int>(Actions::Sleeping); ++a) {
        const auto action = static_cast<Actions>(a);
        SCOPED_TRACE(Character::ActionName(action));
        GameObject* proto = Templates::Prototype(CharacterCatalog::TemplateName(action));
        ASSERT_NE(proto, nullptr);
        GameObject* go = GameObject::Instantiate(*proto);
        auto* c = go->GetComponent<Character>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(go->Layer(), 10);
        ASSERT_NE(c->animator()->Controller(), nullptr);
        EXPECT_EQ(c->animator()->Controller()->AssetName(), Character::ActionName(action));
        EXPECT_EQ(c->animator()->Controller()->Validate("controller"), 0);
        // All controllers must declare the whole set, even a dancer's that has no sitting to stop,
        // because the same Character component works with each of them.
        for (const char* p : {"Down", "StopSitting", "RandomTauntIndex", "GetUpOnBack", "Freakout",
                              "GetUp", "SwitchBasicMove"})
            EXPECT_TRUE(c->animator()->HasParameter(p)) << p;
        ASSERT_EQ(c->bones().size(), static_cast<size_t>(PersonSkeleton::kCount));
        ASSERT_EQ(c->animatedBones().size(), c->bones().size());
        // The two skeletons are paired by index alone. If their orders differed, copying the
        // animated pose would put one limb's pose on another.
        for (size_t i = 0; i < c->bones().size(); ++i) {
            EXPECT_EQ(c->bones()[i]->gameObject().Name(),
                      c->animatedBones()[i]->gameObject().Name());
            EXPECT_EQ(c->bones()[i]->gameObject().Layer(), 10);
        }
        EXPECT_EQ(c->rigidbodies().size(), c->bones().size());
        EXPECT_EQ(c->rigidbodies().front()->gameObject().Name(), "Hips")
            << "the push goes to the hips";
        // Every bone but the hips hangs from its parent bone's body.
        for (size_t i = 1; i < c->bones().size(); ++i) {
            auto* joint = c->bones()[i]->gameObject().GetComponent<Joint>();
            ASSERT_NE(joint, nullptr) << c->bones()[i]->gameObject().Name();
            // The joint has to lead to the direct parent's body; tied to any other, the limb would
            // hang from the wrong place once the ragdoll falls.
            EXPECT_EQ(joint->ConnectedBody(),
                      c->bones()[i]->Parent()->gameObject().GetComponent<Rigidbody>());
        }
        Object::Destroy(go);
    }
    EXPECT_NE(Templates::Prototype(CharacterCatalog::kSkinTemplate), nullptr);
}

// A fall can start on any frame of any clip: every pose the clips show must lie within the
// limits of the joints, or the joints would snap the limbs the moment physics takes them.
TEST_F(ContentTest, EveryClipPoseStaysWithinTheRagdollJointLimits) {
    // One template is enough, since its animator is given each controller in turn while the joints
    // stay the same.
    GameObject* proto =
        Templates::Prototype(CharacterCatalog::TemplateName(Actions::LookingAround));
    ASSERT_NE(proto, nullptr);
    GameObject* go = GameObject::Instantiate(*proto);
    auto* c = go->GetComponent<Character>();
    Animator* anim = c->animator();
    int checked = 0;
    for (const std::shared_ptr<AnimatorController>& controller : PersonAnimations::Controllers()) {
        anim->SetController(controller);
        for (const AnimatorController::State& state : controller->States()) {
            for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
                // Starts the state at the fraction t of its length and evaluates with zero time,
                // so the pose is written for exactly that moment.
                anim->Play(state.name, t);
                anim->Evaluate(0.0f);
                for (size_t i = 1; i < c->bones().size(); ++i) {
                    GameObject& bone = c->bones()[i]->gameObject();
                    // The pose comes from the animated skeleton, the limits from the joint on the
                    // visible bone of the same index.
                    const Quaternion q = c->animatedBones()[i]->LocalRotation();
                    SCOPED_TRACE(controller->AssetName() + " " + state.name + " at " +
                                 std::to_string(t) + ": " + bone.Name());
                    if (auto* hinge = bone.GetComponent<HingeJoint>()) {
                        // A turn about x alone leaves the x axis where it is. The bound of 0.999
                        // allows it to lean by about 2.6 degrees.
                        const Vector3 axis = q * Vector3::Right();
                        EXPECT_GT(axis.x, 0.999f) << "a hinge turns about its axis only";
                        // A turn by a about x has x = sin(a/2) and w = cos(a/2), so doubling the
                        // atan2 gives a back with its sign: at 90 degrees both are 0.707, atan2
                        // gives 45, and doubled that is 90.
                        const float angle = 2.0f * std::atan2(q.x, q.w) * kRad2Deg;
                        EXPECT_GE(angle, hinge->MinAngle() - 1.0f);
                        EXPECT_LE(angle, hinge->MaxAngle() + 1.0f);
                    } else if (auto* cone = bone.GetComponent<CharacterJoint>()) {
                        // Swing is how far the bone's own y axis leans from its rest direction;
                        // twisting about that axis does not change it. The larger of the two swing
                        // limits is used, with one degree of slack.
                        const float swing = Vector3::Angle(q * Vector3::Up(), Vector3::Up());
                        EXPECT_LE(swing, std::max(cone->Swing1Limit(), cone->Swing2Limit()) + 1.0f);
                        const float twist = std::fabs(2.0f * std::atan2(q.y, q.w) * kRad2Deg);
                        // q and -q are the same rotation, so the doubled angle can come out the
                        // long way round. A twist of 10 degrees stored as -q gives 2 * -175 =
                        // -350, hence 350, and 360 - 350 = 10 again.
                        EXPECT_LE(std::min(twist, 360.0f - twist), cone->TwistLimit() + 1.0f);
                    }
                    ++checked;
                }
            }
        }
    }
    // Guards against loops that ran over nothing. Each state adds roughly 21 moments times the
    // bones other than the hips, so an empty controller list cannot pass unnoticed.
    EXPECT_GT(checked, 1000);
}

}  // namespace
