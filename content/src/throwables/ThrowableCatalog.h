#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/src/levels/SceneJson.h"
#include "content/src/throwables/ExplosionEffect.h"
#include "game/throwing/ProjectileTypes.h"
#include "game/throwing/ThrowHeaviness.h"

// The throwables of the game: the kinds made here, each at three tiers, with their mass,
// heaviness, collider and, for explosives, blast tuning and effect. Every kind and tier is a
// template (a Projectile or Explosive with a body, a collider and a renderer) and has a skin
// (the shop's display object).
// Names:
//   template  "throwables/<Kind>_<tier>", root object "<Kind>_<tier>"
//   skin      "throwables/skins/<Kind>Skin_<tier>", root object "<Kind>Skin_<tier>"
//   meshes    "mesh/throwables/<Kind>_<tier>"
//   materials "mat/throwables/matte", "mat/throwables/metal", "mat/throwables/glow"
class ThrowableCatalog {
public:
    using Json = SceneJson::Json;

    enum class Shape { Box, Sphere, Capsule };

    // One kind as tuned at tier 0; tiers scale it.
    struct Kind {
        ProjectileTypes type = ProjectileTypes::Nokia;
        // Kilograms at tier 0; each tier is 20 % heavier.
        float mass = 1.0f;
        ThrowHeaviness heaviness = ThrowHeaviness::Light;
        Shape shape = Shape::Box;
        // Explosives only: blast tuning at tier 0 (damage, radius in metres, seconds from the
        // first contact, push strength).
        bool explosive = false;
        float damage = 0.0f;
        float radius = 0.0f;
        float timer = 0.0f;
        float force = 0.0f;
        ExplosionEffect::Look look = ExplosionEffect::Look::Fire;
    };
    // The blast of an explosive template.
    struct Blast {
        float damage = 0.0f;
        float radius = 0.0f;
        float timer = 0.0f;
        float force = 0.0f;
    };

    static constexpr int kTiers = 3;

    // Every kind made here, in the shop's order: cheap household things first, the rare and
    // the spectacular last.
    static const std::vector<Kind>& Kinds();
    // The kind, or null when none is made here.
    static const Kind* Find(ProjectileTypes pType);
    // The kinds that count as explosive (the collection's list).
    static std::vector<ProjectileTypes> ExplosiveKinds();
    // What a new player owns (tier 0 each); holds an explosive kind.
    static std::vector<ProjectileTypes> BaseKinds();

    static std::string ObjectName(ProjectileTypes pType, int pTier);
    static std::string TemplateName(ProjectileTypes pType, int pTier);
    static std::string SkinObjectName(ProjectileTypes pType, int pTier);
    static std::string SkinTemplateName(ProjectileTypes pType, int pTier);
    static std::string MeshName(ProjectileTypes pType, int pTier);
    // Body mass of a tier in kilograms.
    static float Mass(const Kind& pKind, int pTier);
    // Blast tuning of an explosive tier (each tier a little stronger, within the game's ranges).
    static Blast BlastOf(const Kind& pKind, int pTier);

    // Builds and registers every mesh and the three materials as assets (once per run).
    static void RegisterAssets();
    // The template document of a kind and tier (the file's content).
    static Json TemplateDocument(const Kind& pKind, int pTier);
    // The skin document: the mesh alone, for the shop's previews.
    static Json SkinDocument(const Kind& pKind, int pTier);
    // Registers every template and skin with the current engine from the documents (the same
    // objects the files describe), after RegisterAssets. Returns the number registered.
    static int RegisterTemplates();
    // Writes every template and skin document under the folder ("<dir>/<Kind>_<tier>.json" and
    // "<dir>/skins/<Kind>Skin_<tier>.json"); returns the number of files written.
    static int WriteTemplates(const std::filesystem::path& pDir);
};
