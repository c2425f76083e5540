/*
 * Builds the template objects that characters are created from: one ragdoll character per action,
 * plus a lighter skin model, and fills the character collection with its data. RegisterTemplates
 * drives the work: it registers the mesh source first, because the builders ask for a mesh by
 * name, then sets the collision rule and builds each prototype. The builders share helpers that
 * make a skeleton as a list of bones, and body, ragdoll and effects find their bones in that list
 * by index. FillCollection looks up the finished skin prototype, so it has to run after
 * RegisterTemplates.
 */
#include "content/src/characters/CharacterCatalog.h"

#include <vector>

#include "content/src/characters/CharacterLook.h"
#include "content/src/characters/PersonAnimations.h"
#include "content/src/characters/PersonMesh.h"
#include "content/src/characters/PersonSkeleton.h"
#include "content/src/levels/ContentLayers.h"
#include "content/src/levels/ContentLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/CharacterManager.h"
#include "game/characters/CharacterParticle.h"
#include "game/characters/CharacterSkin.h"

namespace {

using S = PersonSkeleton;

// Sets the layer on the object itself, so a bone that later gets a collider falls under the
// no-collision rule of the characters layer. With no position given, the child sits at its
// parent's origin.
GameObject* Child(const char* name, Transform& parent, const Vector3& local = {}) {
    GameObject* go = GameObject::Create(name, &parent);
    go->SetLayer(ContentLayers::kCharacters);
    go->transform().SetLocalPosition(local);
    return go;
}

// One skeleton from the bone list under parent; returns the bones in list order.
std::vector<Transform*> Skeleton(Transform& parent) {
    // The position in this vector is the bone's number, which callers use as bones[S::Head] and
    // the like, so it has to match the numbering in S.
    std::vector<Transform*> bones;
    for (const S::BoneDef& b : S::Bones()) {
        // A negative parent index marks a root, which hangs on the given transform. Any other
        // index must point at a bone already made, so the bone list has to name parents before
        // their children.
        Transform& p = b.parent < 0 ? parent : *bones[static_cast<size_t>(b.parent)];
        bones.push_back(&Child(b.name, p, b.localRest)->transform());
    }
    return bones;
}

// The ragdoll: a body and a collider on every bone of the visible skeleton, joined to the
// parent bone by a cone-twist (shoulders, hips, neck, waist) or a hinge (elbows, knees) whose
// limits hold every pose the clips use. Masses stay within a ratio of eight so the joints stay
// stiff under a blast, and some damping stops a landed body from trembling.
void Ragdoll(const std::vector<Transform*>& bones) {
    // Read by bone number, so a change in the bone order needs the same change here. A bone added
    // without a mass would get zero, as missing initialisers do. The extremes are 11 and 1.6, a
    // ratio of about 6.9.
    const float masses[S::kCount] = {9.0f, 11.0f, 4.0f, 2.0f, 1.6f, 2.0f,
                                     1.6f, 5.0f,  3.5f, 5.0f, 3.5f};
    // Filled for the whole skeleton before the first joint is made, because each joint looks up
    // its parent's body here by bone number.
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < S::kCount; ++i) {
        GameObject& go = bones[static_cast<size_t>(i)]->gameObject();
        auto* rb = go.AddComponent<Rigidbody>();
        rb->SetMass(masses[i]);
        rb->SetDrag(0.1f);
        rb->SetAngularDrag(1.5f);
        bodies.push_back(rb);
        switch (i) {
            case S::Hips: {
                auto* c = go.AddComponent<BoxCollider>();
                // Wider than it is deep, and with no centre set, unlike the other shapes, which
                // are shifted along their bone.
                c->SetSize({0.34f, 0.22f, 0.22f});
                break;
            }
            case S::Spine: {
                auto* c = go.AddComponent<CapsuleCollider>();
                c->SetRadius(0.16f);
                c->SetHeight(0.46f);
                c->SetDirection(1);
                // The spine grows upward from its joint: half of 0.46 around a centre of 0.22 runs
                // from -0.01 to 0.45.
                c->SetCenter({0.0f, 0.22f, 0.0f});
                break;
            }
            case S::Head: {
                auto* c = go.AddComponent<SphereCollider>();
                c->SetRadius(S::kHeadRadius);
                // Raised by its own radius, so the bottom of the sphere touches the head bone's
                // origin.
                c->SetCenter({0.0f, S::kHeadRadius, 0.0f});
                break;
            }
            default: {
                // Both arm halves share one length and one radius, so this test comes first in the
                // choices below and the upper flag decides only between thigh and shin.
                const bool arm =
                    i == S::ArmL || i == S::ArmR || i == S::ForearmL || i == S::ForearmR;
                const bool upper = i == S::ArmL || i == S::ArmR || i == S::ThighL || i == S::ThighR;
                const float len = arm ? S::kArmLength : (upper ? S::kThighLength : S::kShinLength);
                auto* c = go.AddComponent<CapsuleCollider>();
                c->SetRadius(arm ? 0.062f : (upper ? 0.085f : 0.075f));
                c->SetHeight(len);
                c->SetDirection(1);
                // Limbs hang down from their joint, hence the minus sign. At 0.48 of the length
                // rather than half, the capsule reaches slightly past the joint: a limb 0.4 long
                // has its centre at -0.192, not -0.2.
                c->SetCenter({0.0f, -len * 0.48f, 0.0f});
                break;
            }
        }
    }
    // Joins a bone to its parent's body. The bone must have a parent in the list: a negative
    // parent index cast to size_t would read far outside the vector.
    auto cone = [&](int bone, float twist, float swing1, float swing2) {
        GameObject& go = bones[static_cast<size_t>(bone)]->gameObject();
        auto* j = go.AddComponent<CharacterJoint>();
        j->SetConnectedBody(
            bodies[static_cast<size_t>(S::Bones()[static_cast<size_t>(bone)].parent)]);
        j->SetAxis(Vector3::Up());
        j->SetSwingAxis(Vector3::Right());
        j->SetLimits(twist, swing1, swing2);
    };
    // Needs a bone with a parent, as cone does. It turns about X alone, so the sign of the limits
    // decides which way the limb folds.
    auto hinge = [&](int bone, float minAngle, float maxAngle) {
        GameObject& go = bones[static_cast<size_t>(bone)]->gameObject();
        auto* j = go.AddComponent<HingeJoint>();
        j->SetConnectedBody(
            bodies[static_cast<size_t>(S::Bones()[static_cast<size_t>(bone)].parent)]);
        j->SetAxis(Vector3::Right());
        j->SetUseLimits(true);
        j->SetLimits(minAngle, maxAngle);
    };
    // The hips get no joint of their own: they are the free root that the other ten bodies hang
    // from, directly or through a chain.
    cone(S::Spine, 25.0f, 35.0f, 20.0f);
    cone(S::Head, 45.0f, 35.0f, 25.0f);
    cone(S::ArmL, 50.0f, 105.0f, 85.0f);
    cone(S::ArmR, 50.0f, 105.0f, 85.0f);
    // A knee bends back (+ about X), an elbow forward (-).
    hinge(S::ForearmL, -130.0f, 2.0f);
    hinge(S::ForearmR, -130.0f, 2.0f);
    cone(S::ThighL, 30.0f, 100.0f, 45.0f);
    cone(S::ThighR, 30.0f, 100.0f, 45.0f);
    // The mirror image of the elbow's -130 to 2. Both leave two degrees of play beyond the
    // straight limb.
    hinge(S::ShinL, -2.0f, 130.0f);
    hinge(S::ShinR, -2.0f, 130.0f);
}

// Common base for the effects. Nothing plays until it is started, and world space leaves particles
// where they were emitted while the character moves on. Settings applied afterwards may override
// both.
ParticleSystem* Effect(Transform& parent, const char* name, const Vector3& local) {
    GameObject* go = Child(name, parent, local);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->simulationSpace = ParticleSpace::World;
    return ps;
}

// Knocked out: gold stars circling over the head, for as long as it lasts.
void Stars(ParticleSystem& ps) {
    ps.looping = true;
    ps.duration = 1.0f;
    ps.rateOverTime = 9.0f;
    ps.startLifetime = {0.8f, 1.1f};
    ps.startSpeed = {0.2f, 0.45f};
    ps.startSize = {0.09f, 0.14f};
    ps.startColor = Color::FromHex("#FFE066");
    ps.startColor2 = Color::FromHex("#FFC300");
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.22f;
    ps.gravityModifier = -0.02f;
    // Overrides the world space set by Effect, so the stars travel with the head instead of
    // trailing behind it.
    ps.simulationSpace = ParticleSpace::Local;
    ps.blend = BlendMode::Additive;
    // Well above what the rate needs: 9 a second living at most 1.1 seconds is about 10 at once,
    // so the cap does not thin the stream.
    ps.maxParticles = 30;
    ps.sizeOverLifetime = ParticleCurve::Linear(1.0f, 0.4f);
    ps.colorOverLifetime = {{{0.0f, Color::FromHex("#FFFFFFFF")},
                             {0.7f, Color::FromHex("#FFF2B0E0")},
                             {1.0f, Color::FromHex("#FFE06600")}}};
}

// Pale motes for the knockdown effect, sparser than the stars: 6 a second for up to 0.9 seconds is
// about 5 alive. It keeps the world space from Effect, so they lag behind a moving head.
void Dizzy(ParticleSystem& ps) {
    ps.looping = true;
    ps.rateOverTime = 6.0f;
    ps.startLifetime = {0.6f, 0.9f};
    ps.startSpeed = {0.1f, 0.3f};
    ps.startSize = {0.06f, 0.1f};
    ps.startColor = Color::FromHex("#BDE0FE");
    ps.startColor2 = Color::FromHex("#FFFFFF");
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.18f;
    // Negative gravity makes the motes drift upward.
    ps.gravityModifier = -0.05f;
    ps.maxParticles = 20;
    ps.colorOverLifetime = {
        {{0.0f, Color::FromHex("#FFFFFFF0")}, {1.0f, Color::FromHex("#FFFFFF00")}}};
}

// A one-shot burst instead of a stream: without looping it has to be played again for each new
// alarm.
void Exclamation(ParticleSystem& ps) {
    ps.looping = false;
    ps.duration = 0.6f;
    // 10 to 14 particles at time zero. The cap of 20 below must stay above 14, or a burst would be
    // cut short.
    ps.bursts = {{0.0f, 10, 14}};
    ps.startLifetime = {0.4f, 0.7f};
    ps.startSpeed = {1.2f, 2.2f};
    ps.startSize = {0.08f, 0.14f};
    ps.startColor = Color::FromHex("#FF3B30");
    ps.startColor2 = Color::FromHex("#FFD23F");
    ps.shape = ParticleShape::Cone;
    ps.shapeAngle = 35.0f;
    // Strong drag brakes the fast start, so the sparks pop out and then hang near the head.
    ps.drag = 2.5f;
    ps.blend = BlendMode::Additive;
    ps.maxParticles = 20;
    ps.sizeOverLifetime = ParticleCurve::Linear(1.2f, 0.3f);
}

// Cursing: little dark puffs with red sparks, like a grumble cloud.
void Cursing(ParticleSystem& ps) {
    ps.looping = true;
    // 5 a second living up to a second keeps about 5 puffs in the air, far below the cap of 16.
    ps.rateOverTime = 5.0f;
    ps.startLifetime = {0.6f, 1.0f};
    ps.startSpeed = {0.25f, 0.5f};
    ps.startSize = {0.08f, 0.13f};
    ps.startColor = Color::FromHex("#3A3A48");
    ps.startColor2 = Color::FromHex("#E63946");
    ps.shape = ParticleShape::Cone;
    ps.shapeAngle = 30.0f;
    ps.maxParticles = 16;
    ps.colorOverLifetime = {
        {{0.0f, Color::FromHex("#FFFFFFE0")}, {1.0f, Color::FromHex("#FFFFFF00")}}};
}

// A skin's own effect: kind, the bone it follows, and its look.
struct SkinEffect {
    CharacterTypes kind;
    int bone;
    // Added to the bone's rest position, so it is measured along the model's axes in the rest
    // pose.
    Vector3 offset;
    // The two start colours as hex text, parsed only when the effect is built. The struct holds
    // bare pointers, so the text must outlive it, as string literals do.
    const char* a;
    const char* b;
    // Speed and size are upper ends; AddSkinEffects derives the lower ends from them. Negative
    // gravity makes particles rise, as with bubbles and flames.
    float rate, speed, size, gravity;
    bool additive;
};

// Built on the first call and shared from then on. Rows are filled by position, so reordering the
// fields of SkinEffect means reordering every row. A kind without a row simply has no effect of
// its own.
const std::vector<SkinEffect>& SkinEffects() {
    static const std::vector<SkinEffect> all = {
        // Sparks crackling round the rocker's right hand.
        {CharacterTypes::Thor,
         S::ForearmR,
         {0.0f, -0.32f, 0.0f},
         "#7DF9FF",
         "#FFFFFF",
         18.0f,
         0.8f,
         0.05f,
         0.0f,
         true},
        // Bubbles rising from the diver's mask.
        {CharacterTypes::Cyclops,
         S::Head,
         {0.0f, 0.25f, 0.2f},
         "#C9F2FF",
         "#FFFFFF",
         5.0f,
         0.4f,
         0.07f,
         -0.08f,
         false},
        // Purple mist round the night dweller's chest.
        {CharacterTypes::Vampire,
         S::Spine,
         {0.0f, 0.2f, 0.0f},
         "#B5179E",
         "#7209B7",
         8.0f,
         0.15f,
         0.2f,
         -0.01f,
         false},
        // Flames over the fire spirit's head.
        {CharacterTypes::Effreet,
         S::Head,
         {0.0f, 0.38f, 0.0f},
         "#FFD166",
         "#FF5400",
         22.0f,
         0.6f,
         0.16f,
         -0.1f,
         true},
        // Sparkles drifting off the shadow.
        {CharacterTypes::Void,
         S::Spine,
         {0.0f, 0.25f, 0.0f},
         "#E0AAFF",
         "#9D4EDD",
         12.0f,
         0.35f,
         0.05f,
         0.0f,
         true},
        // Snowflakes falling round the frost sprite.
        {CharacterTypes::WhiteWalker,
         S::Head,
         {0.0f, 0.45f, 0.0f},
         "#FFFFFF",
         "#CAF0F8",
         10.0f,
         0.2f,
         0.05f,
         0.05f,
         false},
    };
    return all;
}

// Gives the model the effects of all listed kinds, whatever its current look. Each holder carries
// its kind and its bone in a CharacterParticle, which is what tells them apart later.
void AddSkinEffects(Transform& parent, const std::vector<Transform*>& bones) {
    for (const SkinEffect& e : SkinEffects()) {
        GameObject* holder = Child((CharacterTypeNames::Name(e.kind) + "FX").c_str(), parent);
        auto* activator = holder->AddComponent<CharacterParticle>();
        activator->characterType = e.kind;
        // Placed at the bone's rest position so the move under the bone keeps the offset.
        Transform* bone = bones[static_cast<size_t>(e.bone)];
        activator->setParentTransform = bone;
        ParticleSystem* ps =
            Effect(holder->transform(), "Particles", S::RestPosition(e.bone) + e.offset);
        ps->looping = true;
        ps->rateOverTime = e.rate;
        ps->startLifetime = {0.5f, 0.9f};
        // The lower end is half the speed, and for size 0.7 of it. Thor's 0.8 and 0.05 become 0.4
        // to 0.8 and 0.035 to 0.05.
        ps->startSpeed = {e.speed * 0.5f, e.speed};
        ps->startSize = {e.size * 0.7f, e.size};
        ps->startColor = Color::FromHex(e.a);
        ps->startColor2 = Color::FromHex(e.b);
        ps->shape = ParticleShape::Sphere;
        ps->shapeRadius = 0.12f;
        ps->gravityModifier = e.gravity;
        ps->blend = e.additive ? BlendMode::Additive : BlendMode::AlphaBlend;
        // Enough for the densest row: 22 a second for at most 0.9 seconds is about 20 alive. A
        // much higher rate in the table would need a higher cap.
        ps->maxParticles = 40;
        ps->colorOverLifetime = {{{0.0f, Color::FromHex("#FFFFFFFF")},
                                  {0.6f, Color::FromHex("#FFFFFFC0")},
                                  {1.0f, Color::FromHex("#FFFFFF00")}}};
    }
}

SkinnedMeshRenderer* Body(Transform& parent, const std::vector<Transform*>& bones) {
    GameObject* body = Child("Body", parent);
    auto* mr = body->AddComponent<SkinnedMeshRenderer>();
    // Every template starts with the Normal mesh. The name is resolved through the mesh source,
    // which therefore has to be registered before a body is built.
    mr->SetSharedMesh(Assets::Get<Mesh>(CharacterCatalog::MeshName(CharacterTypes::Normal)));
    mr->SetSharedMaterial(Assets::Get<Material>("mat/props/matte"));
    std::vector<Ref<Transform>> refs;
    for (Transform* t : bones) refs.emplace_back(t);
    // Handed over in skeleton order, since skin weights refer to bones by index. A different order
    // would tie parts of the mesh to the wrong bones.
    mr->SetBones(std::move(refs));
    mr->SetRootBone(bones.front());
    return mr;
}

// Assembles one template with two skeletons from the same bone list: the visible one carries the
// mesh, bodies and joints, the other the animated pose. Character receives the hips of both, so it
// can relate one to the other.
void BuildCharacter(Character::Actions action) {
    GameObject* root = Templates::CreatePrototype(CharacterCatalog::TemplateName(action));
    root->SetLayer(ContentLayers::kCharacters);
    GameObject* armature = Child("Armature", root->transform());
    std::vector<Transform*> bones = Skeleton(armature->transform());
    Ragdoll(bones);
    // Placed under the same armature as the visible bones, so matching bones of the two skeletons
    // start at the same place.
    GameObject* animated = Child("AnimatedRig", armature->transform());
    animated->AddComponent<Animator>();
    // These bones get no bodies, colliders or mesh, so physics does not disturb the pose the
    // Animator gives them.
    std::vector<Transform*> animatedBones = Skeleton(animated->transform());
    Body(root->transform(), bones);

    auto* c = root->AddComponent<Character>();
    c->hp = CharacterCatalog::kHitPoints;
    c->getupDelay = CharacterCatalog::kGetupDelay;
    c->action = action;
    c->armature = &armature->transform();
    c->armatureRoot = bones[S::Hips];
    c->animatedArmatureRoot = animatedBones[S::Hips];
    c->head = bones[S::Head];
    c->animatorControllers = PersonAnimations::Controllers();
    // The effects start above the standing head; creation moves them under the head bone.
    const Vector3 above = S::RestPosition(S::Head) + Vector3{0.0f, 0.55f, 0.0f};
    ParticleSystem* ko = Effect(root->transform(), "KnockoutFX", above);
    Stars(*ko);
    ParticleSystem* down = Effect(root->transform(), "KnockdownFX", above);
    Dizzy(*down);
    ParticleSystem* bang = Effect(root->transform(), "ExclamationFX", above);
    Exclamation(*bang);
    // Starts a little lower than the other three, 0.45 above the head joint instead of 0.55.
    ParticleSystem* curse =
        Effect(root->transform(), "CursingFX", above - Vector3{0.0f, 0.1f, 0.0f});
    Cursing(*curse);
    c->knowkoutFX = ko;
    c->knowdownFX = down;
    c->exclamationFX = bang;
    c->cursingFX = curse;
    AddSkinEffects(root->transform(), bones);
}

// A model for show: the same skeleton, body and skin effects as a character, but without ragdoll,
// animated rig, Animator or Character component.
void BuildSkin() {
    GameObject* root = Templates::CreatePrototype(CharacterCatalog::kSkinTemplate);
    root->SetLayer(ContentLayers::kCharacters);
    GameObject* armature = Child("Armature", root->transform());
    std::vector<Transform*> bones = Skeleton(armature->transform());
    Body(root->transform(), bones);
    AddSkinEffects(root->transform(), bones);
    root->AddComponent<CharacterSkin>();
}

}  // namespace

std::string CharacterCatalog::TemplateName(Character::Actions pAction) {
    return "characters/" + Character::ActionName(pAction);
}

// The prefix has to stay the same as the one given to AddMeshSource, and the last part must be a
// name TryParse can read back.
std::string CharacterCatalog::MeshName(CharacterTypes pKind) {
    return "mesh/characters/" + CharacterTypeNames::Name(pKind);
}

void CharacterCatalog::RegisterAssets() {
    ContentLibrary::AddMeshSource(
        "mesh/characters/", [](const std::string& name) -> std::shared_ptr<Mesh> {
            CharacterTypes kind{};
            // Takes the text after the last slash, so "mesh/characters/Thor" gives "Thor". Without
            // a slash, rfind returns npos, and adding one wraps to 0, which keeps the whole name.
            // An unknown name yields no mesh.
            if (!CharacterTypeNames::TryParse(name.substr(name.rfind('/') + 1), kind))
                return nullptr;
            const CharacterLook* look = CharacterLook::Of(kind);
            // A kind can parse correctly and still have no look; that also yields a null mesh.
            return look ? PersonMesh::Build(*look) : nullptr;
        });
    PersonAnimations::Controllers();
}

void CharacterCatalog::RegisterTemplates() {
    RegisterAssets();
    // A ragdoll's own limbs never collide (limbs that touch in a seated or lying pose would push
    // each other apart the moment the bodies wake), nor do two people: a layer rule costs
    // nothing per contact pair, unlike per-collider exceptions.
    Physics::IgnoreLayerCollision(ContentLayers::kCharacters, ContentLayers::kCharacters);
    // Relies on the actions being numbered from 0 without gaps and on Sleeping being the last. An
    // action added after it would get no template unless this bound moves too.
    for (int a = 0; a <= static_cast<int>(Character::Actions::Sleeping); ++a)
        BuildCharacter(static_cast<Character::Actions>(a));
    BuildSkin();
}

void CharacterCatalog::FillCollection(CharacterManager& pCollection) {
    // Starts from an empty list, so filling the same collection twice does not double its entries.
    pCollection.charactersData.clear();
    for (const CharacterLook& look : CharacterLook::All()) {
        CharacterData d;
        d.characterType = look.kind;
        // Requested by name through the mesh source, so RegisterAssets must have run before this.
        d.mesh = Assets::Get<Mesh>(MeshName(look.kind));
        // The three spirits are won with videos only.
        d.unlockWithRewarded = look.kind == CharacterTypes::Effreet ||
                               look.kind == CharacterTypes::Void ||
                               look.kind == CharacterTypes::WhiteWalker;
        pCollection.charactersData.push_back(d);
    }
    pCollection.baseCharacters = {CharacterTypes::Normal, CharacterTypes::Robber,
                                  CharacterTypes::Hipster};
    pCollection.basePrice = 500;
    pCollection.priceAddition = 250;
    // If the skin template has not been built, characterSkin keeps whatever value it had.
    if (GameObject* skin = Templates::Prototype(kSkinTemplate))
        pCollection.characterSkin = skin->GetComponent<CharacterSkin>();
}
