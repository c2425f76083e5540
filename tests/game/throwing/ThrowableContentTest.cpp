/*
 * Tests the generated throwables at three stages: the catalog's numbers and meshes, the templates
 * registered from them in memory, and the template files on disk. The first test runs without an
 * engine, since building a mesh and reading the catalog need none here. The second opens an engine
 * on an empty folder, so what it finds has to come from the registration call. The third compares
 * the files with freshly generated documents, and only then opens the real content folder to look
 * the templates up from there.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "content/src/throwables/ThrowableCatalog.h"
#include "content/src/throwables/ThrowableMeshes.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/throwing/Explosive.h"
#include "game/throwing/Projectile.h"
#include "tests/support/TestFolder.h"

namespace {

using Kind = ThrowableCatalog::Kind;

// A bare headless engine on a content folder.
class ThrowableContentTest : public ::testing::Test {
protected:
    // The old engine is reset first because assigning a new one directly would construct it while
    // the old one is still alive. Assets are registered last, once the engine exists.
    void Open(const std::string& contentDir) {
        engine.reset();
        EngineConfig cfg;
        cfg.fixedFrameTime = 1.0f / 60.0f;
        cfg.headless = true;
        cfg.contentDir = contentDir;
        engine = std::make_unique<Engine>(cfg);
        ThrowableCatalog::RegisterAssets();
    }
    void TearDown() override { engine.reset(); }
    // Measures the box around the mesh and not the solid itself: bounds of 2 x 1 x 0.5 give 1,
    // however much of that box is filled.
    static float Volume(const Mesh& m) {
        Vector3 s = m.GetBounds().Size();
        return s.x * s.y * s.z;
    }
    // Three indices make a triangle, so an indexCount of 36 gives 12. A sub-mesh index past the
    // end counts as 0, which lets a mesh without a metal part be compared with one that has it.
    static int Triangles(const Mesh& m, int subMesh) {
        return subMesh < m.SubMeshCount()
                   ? m.SubMeshes()[static_cast<size_t>(subMesh)].indexCount / 3
                   : 0;
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(ThrowableContentTest, EveryKindAtThreeTiersWithTheSevenExplosives) {
    const auto& kinds = ThrowableCatalog::Kinds();
    std::set<ProjectileTypes> made;
    // The second value of insert is false for a type already in the set, so a repeated entry is
    // reported here and cannot make up for a missing one in the count below.
    for (const Kind& k : kinds) EXPECT_TRUE(made.insert(k.type).second) << "listed twice";
    EXPECT_EQ(made.size(), 45u) << "every kind of the enumeration";
    std::set<ProjectileTypes> explosive;
    // Collected into a set, so the comparison below ignores the order in which the catalog lists
    // them.
    for (ProjectileTypes t : ThrowableCatalog::ExplosiveKinds()) explosive.insert(t);
    EXPECT_EQ(explosive, (std::set<ProjectileTypes>{
                             ProjectileTypes::Bomb, ProjectileTypes::C4, ProjectileTypes::Dynamite,
                             ProjectileTypes::Grenade, ProjectileTypes::Fireworks,
                             ProjectileTypes::HolyGrenade, ProjectileTypes::MiniNuke}));
    bool baseHasExplosive = false;
    for (ProjectileTypes t : ThrowableCatalog::BaseKinds())
        baseHasExplosive |= explosive.count(t) > 0;
    EXPECT_TRUE(baseHasExplosive) << "the explosive phase always has something to throw";
    for (const Kind& k : kinds) {
        SCOPED_TRACE(ProjectileTypeNames::Name(k.type));
        EXPECT_GE(k.mass, 0.2f);
        EXPECT_LE(k.mass, 4.0f);
        for (int tier = 0; tier < ThrowableCatalog::kTiers; ++tier) {
            SCOPED_TRACE(tier);
            auto mesh = ThrowableMeshes::Build(k.type, tier);
            ASSERT_NE(mesh, nullptr);
            EXPECT_GT(mesh->TriangleCount(), 40);
            EXPECT_EQ(mesh->Colors().size(), mesh->Vertices().size());
            // Tier 0 has nothing below it to be compared with.
            if (tier == 0) continue;
            // The box has to grow by more than a fifth in volume, not in length: scaling each side
            // by 1.07 is enough, as 1.07 cubed is about 1.225.
            auto lower = ThrowableMeshes::Build(k.type, tier - 1);
            // Bigger, heavier, and better looking: more metal or more detail.
            EXPECT_GT(Volume(*mesh), Volume(*lower) * 1.2f);
            // Mass is a fixed ratio per step, so 1.0 at tier 0 means 1.2 at tier 1 and 1.44 at
            // tier 2.
            EXPECT_NEAR(ThrowableCatalog::Mass(k, tier) / ThrowableCatalog::Mass(k, tier - 1), 1.2f,
                        1e-4f);
            // Either gain is enough. A tier may keep its total triangle count if more of those
            // triangles are metal, or keep its metal and add detail elsewhere.
            EXPECT_TRUE(Triangles(*mesh, ThrowableMeshes::kMetal) >
                            Triangles(*lower, ThrowableMeshes::kMetal) ||
                        mesh->TriangleCount() > lower->TriangleCount());
        }
        // Needed besides the comparison above, which extra detail alone could satisfy without any
        // metal.
        EXPECT_GT(Triangles(*ThrowableMeshes::Build(k.type, 2), ThrowableMeshes::kMetal), 0)
            << "the top tier shines";
        // The blast ranges below hold for explosive kinds only; both ends of each range are
        // allowed.
        if (!k.explosive) continue;
        for (int tier = 0; tier < ThrowableCatalog::kTiers; ++tier) {
            ThrowableCatalog::Blast b = ThrowableCatalog::BlastOf(k, tier);
            EXPECT_GE(b.damage, 6.0f);
            EXPECT_LE(b.damage, 12.0f);
            EXPECT_GE(b.radius, 2.5f);
            EXPECT_LE(b.radius, 4.0f);
            EXPECT_GE(b.timer, 0.6f);
            EXPECT_LE(b.timer, 1.5f);
        }
    }
}

TEST_F(ThrowableContentTest,
       EveryTemplateIsAThrowableBodyWithItsMeshAndExplosivesCarryTheirEffect) {
    TestFolder empty("throwable-content");
    Open(empty.Path().string());
    // Capturing starts after Open, so the error count covers the registration and the lookups
    // before the check, not the engine's start.
    LogCapture log;
    const int count = ThrowableCatalog::RegisterTemplates();
    // Each kind and tier yields two templates, the throwable and its skin: 45 kinds at three tiers
    // make 270.
    EXPECT_EQ(count,
              static_cast<int>(ThrowableCatalog::Kinds().size()) * ThrowableCatalog::kTiers * 2);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    for (const Kind& k : ThrowableCatalog::Kinds())
        for (int tier = 0; tier < ThrowableCatalog::kTiers; ++tier) {
            SCOPED_TRACE(ThrowableCatalog::ObjectName(k.type, tier));
            GameObject* t = Templates::Prototype(ThrowableCatalog::TemplateName(k.type, tier));
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->Name(), ThrowableCatalog::ObjectName(k.type, tier));
            Projectile* p = t->GetComponent<Projectile>();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->projectileType, k.type);
            EXPECT_EQ(p->upgradeTier, tier);
            EXPECT_EQ(p->throwHeaviness, k.heaviness);
            ASSERT_NE(t->GetComponent<Rigidbody>(), nullptr);
            EXPECT_NEAR(t->GetComponent<Rigidbody>()->Mass(), ThrowableCatalog::Mass(k, tier),
                        1e-3f);
            EXPECT_NE(t->GetComponent<Collider>(), nullptr);
            MeshRenderer* mr = t->GetComponent<MeshRenderer>();
            ASSERT_NE(mr, nullptr);
            EXPECT_EQ(mr->mesh(), Assets::Get<Mesh>(ThrowableCatalog::MeshName(k.type, tier)));
            EXPECT_EQ(mr->sharedMaterials().size(), 3u);
            // The cast and the catalog flag must agree both ways: a plain kind with an Explosive
            // component fails just as an explosive kind without one does.
            auto* explosive = dynamic_cast<Explosive*>(p);
            EXPECT_EQ(explosive != nullptr, k.explosive);
            if (explosive) {
                ParticleSystem* fx = explosive->explosionEffect.Get();
                ASSERT_NE(fx, nullptr);
                // The effect has to be a direct child of the throwable, so that it travels with it
                // and each instance brings its own.
                EXPECT_EQ(fx->transform().Parent(), &t->transform());
                auto systems = fx->gameObject().GetComponentsInChildren<ParticleSystem>(true);
                EXPECT_EQ(systems.size(), 4u) << "flash, fireball, smoke, sparks";
                // A system that played on awake would show the blast when the throwable appears
                // instead of when it goes off.
                for (ParticleSystem* s : systems) EXPECT_FALSE(s->playOnAwake);
                EXPECT_FLOAT_EQ(explosive->damage, ThrowableCatalog::BlastOf(k, tier).damage);
            }
            GameObject* skin =
                Templates::Prototype(ThrowableCatalog::SkinTemplateName(k.type, tier));
            ASSERT_NE(skin, nullptr);
            // A skin is the look alone: the same mesh as the throwable, with no Projectile to
            // throw.
            EXPECT_EQ(skin->GetComponent<Projectile>(), nullptr);
            EXPECT_EQ(skin->GetComponent<MeshRenderer>()->mesh(), mr->mesh());
        }
}

// The files under content/data/templates/throwables are the generator's output. Run with
// RUBBLE_WRITE_THROWABLES=1 to write them again after changing the generator.
TEST_F(ThrowableContentTest, TheTemplateFilesAreTheGeneratorsOutputAndLoadCleanly) {
    const std::filesystem::path dir =
        std::filesystem::path(RUBBLE_CONTENT_DIR) / "templates" / "throwables";
    // Only the exact value 1 writes. The pointer is tested before a string is made from it,
    // because an unset variable gives null. Writing comes before the comparison, so the same run
    // checks the new files.
    if (const char* write = std::getenv("RUBBLE_WRITE_THROWABLES");
        write && std::string(write) == "1") {
        ASSERT_GT(ThrowableCatalog::WriteTemplates(dir), 0);
    }
    // Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as an
    // empty string and so shows up as a mismatch.
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    for (const Kind& k : ThrowableCatalog::Kinds())
        for (int tier = 0; tier < ThrowableCatalog::kTiers; ++tier) {
            SCOPED_TRACE(ThrowableCatalog::ObjectName(k.type, tier));
            // The whole text is compared, so a change in formatting or key order fails as well as
            // a changed value.
            EXPECT_EQ(read(dir / (ThrowableCatalog::ObjectName(k.type, tier) + ".json")),
                      SceneJson::Dump(ThrowableCatalog::TemplateDocument(k, tier)));
            EXPECT_EQ(
                read(dir / "skins" / (ThrowableCatalog::SkinObjectName(k.type, tier) + ".json")),
                SceneJson::Dump(ThrowableCatalog::SkinDocument(k, tier)));
        }
    Open(RUBBLE_CONTENT_DIR);
    LogCapture log;
    for (const Kind& k : ThrowableCatalog::Kinds()) {
        // One tier per kind is looked up here; the text of the others was already compared above.
        GameObject* t = Templates::Prototype(ThrowableCatalog::TemplateName(k.type, 2));
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->GetComponent<Projectile>(), nullptr);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
