/*
 * Holds the tuning table of the throwables and turns it into meshes, materials and scene
 * documents. Kinds is the single source: the loops that register assets, build templates and write
 * files walk it for tiers 0 to kTiers - 1. TemplateDocument and SkinDocument describe an object as
 * JSON, which RegisterTemplates builds in the running engine and WriteTemplates saves as text, so
 * both routes share one description. The documents name meshes and materials by string, so
 * RegisterAssets has to run before templates are built. MeshOf keeps the generated meshes, which
 * also supply the collider sizes.
 */
#include "content/src/throwables/ThrowableCatalog.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "content/src/throwables/ExplosionEffect.h"
#include "content/src/throwables/ThrowableMeshes.h"
#include "engine/core/Assets.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {

using Json = ThrowableCatalog::Json;
using Shape = ThrowableCatalog::Shape;

constexpr const char* kMatteMaterial = "mat/throwables/matte";
constexpr const char* kMetalMaterial = "mat/throwables/metal";
constexpr const char* kGlowMaterial = "mat/throwables/glow";

// Keeps a kind's meshes for the run: they are generated once and shared by every engine.
std::shared_ptr<Mesh> MeshOf(ProjectileTypes type, int tier) {
    // Looking up a new pair inserts an empty slot, which is then filled in place. A kind without a
    // maker leaves the slot null, and the next call tries again.
    static std::map<std::pair<ProjectileTypes, int>, std::shared_ptr<Mesh>> cache;
    auto& slot = cache[{type, tier}];
    if (!slot) slot = ThrowableMeshes::Build(type, tier);
    return slot;
}

Json Renderer(const std::string& mesh) {
    Json r = SceneJson::Component("MeshRenderer");
    r["mesh"] = mesh;
    // The order has to agree with the material slots the meshes use, matte, metal, glow; swapping
    // two entries would dress the wrong parts.
    r["materials"] = Json::array({kMatteMaterial, kMetalMaterial, kGlowMaterial});
    return r;
}

// The collider that fits the mesh: a box, a sphere of the mean half size, or a capsule along
// the longest axis. The meshes are centred, so the collider is too: the body stays a single
// convex shape.
Json ColliderJson(const Mesh& mesh, Shape shape) {
    const Bounds& b = mesh.GetBounds();
    const Vector3 size = b.Size();
    switch (shape) {
        case Shape::Sphere: {
            Json c = SceneJson::Component("SphereCollider");
            // The extents are half sizes, so their mean is a radius: half sizes of 0.2, 0.1 and
            // 0.15 give 0.15. On an uneven mesh the sphere cuts the longest ends and overshoots
            // the flattest side.
            c["radius"] = SceneJson::Number((b.extents.x + b.extents.y + b.extents.z) / 3.0f);
            return c;
        }
        case Shape::Capsule: {
            Json c = SceneJson::Component("CapsuleCollider");
            // Picks the longest axis, ties going to X, then Y. Bounds of 0.36 by 0.17 by 0.17 give
            // axis 0, radius 0.085 and height 0.36.
            int axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
            float across = 0.0f;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, b.extents[i]);
            c["radius"] = SceneJson::Number(across);
            // Height includes the round ends, so it must not drop below the diameter; at the limit
            // the capsule is a sphere.
            c["height"] = SceneJson::Number(std::max(size[axis], 2.0f * across));
            c["direction"] = axis;
            return c;
        }
        case Shape::Box:
            // Leaves the switch for the shared box code below, which also serves a shape value
            // without a case of its own.
            break;
    }
    Json c = SceneJson::Component("BoxCollider");
    c["size"] = SceneJson::Vec(size);
    return c;
}

nlohmann::json Plain(const Json& doc) {
    // Converts by way of text, so the engine gets the same value it would get from reading the
    // written file.
    return nlohmann::json::parse(doc.dump());
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps line ends as they are on every platform. If the file can't be opened, the
    // output does nothing and the stream's failed state gives false.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

const std::vector<ThrowableCatalog::Kind>& ThrowableCatalog::Kinds() {
    using T = ProjectileTypes;
    using H = ThrowHeaviness;
    using L = ExplosionEffect::Look;
    // Rows are filled by position: type, mass, heaviness, shape, then explosive, damage, radius,
    // timer, force and look. Reordering the fields of Kind would silently shift these numbers.
    // Plain kinds stop after the shape and keep the defaults, so they aren't explosive. A new row
    // also needs a maker in ThrowableMeshes, since TemplateDocument dereferences the mesh.
    static const std::vector<Kind> kinds = {
        {T::Nokia, 0.25f, H::Light, Shape::Box},
        {T::Ball, 0.45f, H::Light, Shape::Sphere},
        {T::Brick, 1.8f, H::Heavy, Shape::Box},
        {T::Grenade, 0.6f, H::Light, Shape::Sphere, true, 6.0f, 2.5f, 1.2f, 50.0f},
        {T::Ketchup, 0.4f, H::Light, Shape::Capsule},
        {T::Present, 0.6f, H::Light, Shape::Box},
        {T::Clock, 0.5f, H::Light, Shape::Box},
        {T::Boot, 0.8f, H::Medium, Shape::Box},
        {T::Plunger, 0.5f, H::Light, Shape::Capsule},
        {T::Wilson, 0.3f, H::Light, Shape::Sphere},
        {T::Hammer, 1.0f, H::Medium, Shape::Box},
        {T::Utensil, 0.8f, H::Medium, Shape::Capsule},
        {T::Dynamite, 0.8f, H::Light, Shape::Box, true, 7.0f, 2.6f, 1.4f, 60.0f},
        {T::Toaster, 1.4f, H::Medium, Shape::Box},
        {T::Stone, 2.0f, H::Heavy, Shape::Sphere},
        {T::Wrench, 1.0f, H::Medium, Shape::Box},
        {T::Torch, 0.5f, H::Light, Shape::Capsule},
        {T::Pumpkin, 2.2f, H::Heavy, Shape::Sphere},
        {T::FlowerPot, 1.6f, H::Medium, Shape::Box},
        {T::Iron, 1.3f, H::Medium, Shape::Box},
        {T::Piggybank, 0.9f, H::Medium, Shape::Sphere},
        {T::Watermelon, 2.6f, H::Heavy, Shape::Capsule},
        {T::C4, 1.0f, H::Medium, Shape::Box, true, 8.0f, 2.8f, 0.8f, 65.0f},
        {T::Pot, 1.5f, H::Medium, Shape::Box},
        {T::OldPhone, 1.1f, H::Medium, Shape::Box},
        {T::Spade, 1.2f, H::Medium, Shape::Box},
        {T::Cake, 1.2f, H::Medium, Shape::Box},
        {T::Crowbar, 1.4f, H::Medium, Shape::Box},
        {T::Barrel, 2.4f, H::Heavy, Shape::Capsule},
        {T::Fireworks, 0.7f, H::Light, Shape::Box, true, 6.5f, 3.0f, 0.9f, 55.0f, L::Sparkle},
        {T::Tire, 2.8f, H::Heavy, Shape::Box},
        {T::Skateboard, 1.8f, H::Medium, Shape::Box},
        {T::WaspNest, 0.7f, H::Light, Shape::Sphere},
        {T::Dumbbell, 3.2f, H::Heavy, Shape::Capsule},
        {T::FireExtinquisher, 2.4f, H::Heavy, Shape::Capsule},
        {T::Bomb, 2.0f, H::Heavy, Shape::Sphere, true, 9.0f, 3.0f, 1.0f, 75.0f},
        {T::Guitar, 2.0f, H::Medium, Shape::Box},
        {T::Shield, 2.2f, H::Heavy, Shape::Box},
        {T::CRT, 3.0f, H::Heavy, Shape::Box},
        {T::Sink, 3.4f, H::Heavy, Shape::Box},
        {T::Anvil, 3.0f, H::Heavy, Shape::Box},
        {T::Snitch, 0.25f, H::Light, Shape::Sphere},
        {T::TheRing, 0.3f, H::Light, Shape::Box},
        {T::HolyGrenade, 1.0f, H::Medium, Shape::Sphere, true, 10.0f, 3.4f, 1.5f, 85.0f, L::Holy},
        {T::MiniNuke, 3.0f, H::Heavy, Shape::Capsule, true, 11.0f, 3.6f, 1.5f, 110.0f, L::Nuke},
    };
    return kinds;
}

const ThrowableCatalog::Kind* ThrowableCatalog::Find(ProjectileTypes pType) {
    // A linear search over the 45 rows. The pointer refers into the static table and so stays
    // valid for the run.
    for (const Kind& k : Kinds())
        if (k.type == pType) return &k;
    return nullptr;
}

std::vector<ProjectileTypes> ThrowableCatalog::ExplosiveKinds() {
    std::vector<ProjectileTypes> out;
    for (const Kind& k : Kinds())
        if (k.explosive) out.push_back(k.type);
    return out;
}

std::vector<ProjectileTypes> ThrowableCatalog::BaseKinds() {
    return {ProjectileTypes::Nokia, ProjectileTypes::Ball, ProjectileTypes::Brick,
            ProjectileTypes::Grenade};
}

std::string ThrowableCatalog::ObjectName(ProjectileTypes pType, int pTier) {
    // Name, underscore, tier. The template name, the mesh name and the file name are built on
    // this, so a change here renames all three together.
    return ProjectileTypeNames::Name(pType) + "_" + std::to_string(pTier);
}

std::string ThrowableCatalog::TemplateName(ProjectileTypes pType, int pTier) {
    return "throwables/" + ObjectName(pType, pTier);
}

std::string ThrowableCatalog::SkinObjectName(ProjectileTypes pType, int pTier) {
    return ProjectileTypeNames::Name(pType) + "Skin_" + std::to_string(pTier);
}

std::string ThrowableCatalog::SkinTemplateName(ProjectileTypes pType, int pTier) {
    return "throwables/skins/" + SkinObjectName(pType, pTier);
}

std::string ThrowableCatalog::MeshName(ProjectileTypes pType, int pTier) {
    return "mesh/" + TemplateName(pType, pTier);
}

float ThrowableCatalog::Mass(const Kind& pKind, int pTier) {
    // Compound growth: a brick of 1.8 kg weighs 2.16 at tier 1 and about 2.59 at tier 2.
    return pKind.mass * std::pow(1.2f, static_cast<float>(pTier));
}

ThrowableCatalog::Blast ThrowableCatalog::BlastOf(const Kind& pKind, int pTier) {
    // A kind that doesn't explode gets a blast of zeros.
    if (!pKind.explosive) return {};
    const float t = static_cast<float>(pTier);
    Blast b;
    // Linear growth with a ceiling: the grenade goes from 6 to 7.6 at tier 2, while MiniNuke would
    // reach 12.6 there and is held at 12.
    b.damage = std::min(12.0f, pKind.damage + 0.8f * t);
    b.radius = std::min(4.0f, pKind.radius + 0.2f * t);
    // The fuse time is the same at each tier; only damage, radius and force grow.
    b.timer = pKind.timer;
    // 15 % of the base force per tier, without a ceiling: 50 becomes 65 at tier 2.
    b.force = pKind.force * (1.0f + 0.15f * t);
    return b;
}

void ThrowableCatalog::RegisterAssets() {
    // Plain white lit materials: the colours are the meshes' vertex colours.
    auto matte = Material::Create("Standard");
    matte->SetFloat("_Smoothness", 0.2f);
    Assets::Register<Material>(kMatteMaterial, matte);
    auto metal = Material::Create("Standard");
    metal->SetFloat("_Smoothness", 0.85f);
    Assets::Register<Material>(kMetalMaterial, metal);
    auto glow = Material::Create("Standard");
    glow->EnableKeyword("_EMISSION");
    glow->SetColor("_EmissionColor", Color::FromHex("#FF9A2E"));
    Assets::Register<Material>(kGlowMaterial, glow);
    // 45 kinds at three tiers make 135 meshes. MeshOf caches them, so the documents later measure
    // the very objects registered here.
    for (const Kind& k : Kinds())
        for (int tier = 0; tier < kTiers; ++tier)
            Assets::Register<Mesh>(MeshName(k.type, tier), MeshOf(k.type, tier));
}

Json ThrowableCatalog::TemplateDocument(const Kind& pKind, int pTier) {
    std::shared_ptr<Mesh> mesh = MeshOf(pKind.type, pTier);
    // The root takes file id 1 and the effect below takes 2; ids have to be distinct within a
    // document for references to resolve.
    Json root = SceneJson::Object(ObjectName(pKind.type, pTier), 1);
    Json body = SceneJson::Component("Rigidbody");
    body["mass"] = SceneJson::Number(Mass(pKind, pTier));
    body["angularDrag"] = 0.2;
    SceneJson::AddComponent(root, std::move(body));
    SceneJson::AddComponent(root, ColliderJson(*mesh, pKind.shape));
    SceneJson::AddComponent(root, Renderer(MeshName(pKind.type, pTier)));
    Json projectile = SceneJson::Component(pKind.explosive ? "Explosive" : "Projectile");
    projectile["projectileType"] = ProjectileTypeNames::Name(pKind.type);
    projectile["upgradeTier"] = pTier;
    projectile["throwHeaviness"] =
        pKind.heaviness == ThrowHeaviness::Heavy
            ? "Heavy"
            : (pKind.heaviness == ThrowHeaviness::Medium ? "Medium" : "Light");
    if (pKind.explosive) {
        Blast b = BlastOf(pKind, pTier);
        // Refers to the effect child added further down. The 2 here and the 2 passed to
        // ExplosionEffect::Document must stay equal.
        projectile["explosionEffect"] = SceneJson::Ref(2);
        projectile["explosionForce"] = SceneJson::Number(b.force);
        projectile["explosionRadius"] = SceneJson::Number(b.radius);
        projectile["damage"] = SceneJson::Number(b.damage);
        projectile["percentageAffected"] = 100.0;
        projectile["explosionTimer"] = SceneJson::Number(b.timer);
        projectile["remainAfterExplosion"] = false;
    }
    SceneJson::AddComponent(root, std::move(projectile));
    // The effect gets the tier's capped radius, the same number written as explosionRadius, so
    // what the player sees matches the area that is hit.
    if (pKind.explosive)
        SceneJson::AddChild(root,
                            ExplosionEffect::Document(2, BlastOf(pKind, pTier).radius, pKind.look));
    Json doc = Json::object();
    doc["objects"] = Json::array({std::move(root)});
    return doc;
}

Json ThrowableCatalog::SkinDocument(const Kind& pKind, int pTier) {
    // No body, collider or projectile component: the object can be shown without taking part in
    // physics. It uses the same mesh as the thrown one.
    Json root = SceneJson::Object(SkinObjectName(pKind.type, pTier));
    SceneJson::AddComponent(root, Renderer(MeshName(pKind.type, pTier)));
    Json doc = Json::object();
    doc["objects"] = Json::array({std::move(root)});
    return doc;
}

int ThrowableCatalog::RegisterTemplates() {
    int count = 0;
    // Builds one document and registers its root under the name. A failure is logged and skipped,
    // so one bad template doesn't stop the rest and the count covers successes alone.
    auto add = [&count](const std::string& name, const Json& doc) {
        LoadContext ctx("template '" + name + "'");
        std::vector<GameObject*> roots =
            SceneSerializer::Build(Plain(doc), SceneManager::GetActiveScene(), nullptr, true, ctx);
        if (roots.empty()) {
            Log::Error("throwables: template '" + name + "' could not be built");
            return;
        }
        // Both kinds of document hold exactly one root object, so the front entry is the whole
        // template.
        Templates::Register(name, roots.front());
        ++count;
    };
    for (const Kind& k : Kinds())
        for (int tier = 0; tier < kTiers; ++tier) {
            add(TemplateName(k.type, tier), TemplateDocument(k, tier));
            add(SkinTemplateName(k.type, tier), SkinDocument(k, tier));
        }
    return count;
}

int ThrowableCatalog::WriteTemplates(const std::filesystem::path& pDir) {
    std::error_code ec;
    // Creating the subfolder creates the parent folder too. The error code keeps this from
    // throwing; a failure shows up below, when the files can't be written.
    std::filesystem::create_directories(pDir / "skins", ec);
    int count = 0;
    for (const Kind& k : Kinds())
        for (int tier = 0; tier < kTiers; ++tier) {
            const auto file = pDir / (ObjectName(k.type, tier) + ".json");
            const auto skin = pDir / "skins" / (SkinObjectName(k.type, tier) + ".json");
            // The two files are counted separately, so a complete run returns 45 * 3 * 2 = 270 and
            // a lower number means some were logged as failed.
            if (WriteText(file, SceneJson::Dump(TemplateDocument(k, tier))))
                ++count;
            else
                Log::Error("throwables: could not write " + file.string());
            if (WriteText(skin, SceneJson::Dump(SkinDocument(k, tier))))
                ++count;
            else
                Log::Error("throwables: could not write " + skin.string());
        }
    return count;
}
