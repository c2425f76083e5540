/*
 * Checks levels, rooms, wall patterns and the asset registry against the plans, styles and models
 * that describe them. The level test notes where each prop stands right after loading, runs
 * physics, then compares the same props by index. The room test spawns each style's template,
 * looks at which surfaces it has, and reads the materials back once Setup has handed over the
 * textures. The remaining two work without the content fixture: one samples the brightness of
 * pattern images, the other registers the content sources and then asks for assets by name.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/src/levels/ContentLayers.h"
#include "content/src/levels/ContentLibrary.h"
#include "content/src/levels/LevelLayouts.h"
#include "content/src/props/PropCatalog.h"
#include "content/src/props/PropStyle.h"
#include "content/src/rooms/RoomStyle.h"
#include "content/src/rooms/RoomTextures.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableParent.h"
#include "game/flow/Level.h"
#include "game/flow/Room.h"
#include "tests/game/content/ContentFixture.h"

// Each level loads with its props resting where they were put: after a second and a half of
// physics nothing has broken, cracked, slid or left the room, and every prop is in a group.
TEST_F(ContentTest, LevelScenesSettleWithEveryPropInPlace) {
    for (const LevelPlan& plan : LevelLayouts::All()) {
        SCOPED_TRACE(plan.name());
        Restart();
        SceneManager::LoadSceneNow(plan.name(), LoadSceneMode::Single);
        std::vector<GameObject*> roots = Engine::FindGameObjectsWithTag("Level");
        // An ASSERT leaves the whole test, so a level that fails here also keeps the plans after
        // it from being checked; the EXPECT lines report and carry on.
        ASSERT_EQ(roots.size(), 1u);
        Level* level = roots[0]->GetComponent<Level>();
        ASSERT_NE(level, nullptr);
        EXPECT_GE(level->breakPercentage, 35.0f);
        EXPECT_LE(level->breakPercentage, 85.0f);
        // What the level pays is what makers see in the plan (generate_content --info).
        EXPECT_EQ(level->coins(), plan.Coins());
        ASSERT_NE(level->currentRoom(), nullptr);
        ASSERT_EQ(level->props().size(), plan.props().size());
        int important = 0;
        // Filled in the order of level->props(), so start[i] belongs to props()[i] in the loop
        // after the physics run.
        std::vector<Vector3> start;
        for (const Ref<Breakable>& p : level->props()) {
            ASSERT_NE(p->group(), nullptr) << p->gameObject().Name();
            if (p->important) ++important;
            start.push_back(p->transform().Position());
        }
        EXPECT_GT(important, 0);
        engine->RunSeconds(1.5f);
        const RoomStyle& room = plan.room();
        for (size_t i = 0; i < level->props().size(); ++i) {
            Breakable* b = level->props()[i].Get();
            const std::string what = b->gameObject().Name() + " #" + std::to_string(i);
            EXPECT_FALSE(b->broke()) << what;
            EXPECT_FALSE(b->cracked()) << what;
            Vector3 p = b->transform().Position();
            // This is distance in space, so sinking or tipping upwards counts as well as sliding
            // along the floor.
            EXPECT_LT((p - start[i]).Magnitude(), 0.03f) << what << " moved while settling";
            // A room is centred on x but runs from z = 0 to its depth: with a width of 6, x may
            // lie between -3 and 3.
            EXPECT_LE(std::fabs(p.x), room.width * 0.5f) << what;
            EXPECT_GE(p.z, 0.0f) << what;
            EXPECT_LE(p.z, room.depth) << what;
        }
    }
}

TEST_F(ContentTest, RoomsTakeTheLevelManagersTexturesOnTheirThreeSurfaces) {
    auto floorTex = Assets::Get<Texture>(ContentLibrary::FloorTextureNames().back());
    auto wallTex = Assets::Get<Texture>(ContentLibrary::WallTextureNames().back());
    auto ceilingTex = Assets::Get<Texture>(ContentLibrary::CeilingTextureNames().back());
    // Without this check a missing texture could slip through, because a null slot in a material
    // would equal a null texture below.
    ASSERT_TRUE(floorTex && wallTex && ceilingTex);
    for (const RoomStyle* style : RoomStyle::All()) {
        SCOPED_TRACE(style->name);
        GameObject* go = Spawn(style->TemplateName(), nullptr);
        ASSERT_NE(go, nullptr);
        Room* room = go->GetComponent<Room>();
        ASSERT_NE(room, nullptr);
        ASSERT_NE(room->floor.Get(), nullptr);
        // Comparing the two booleans tests both directions: an outdoor room with walls fails, and
        // so does an indoor room without them.
        EXPECT_EQ(room->walls.Get() == nullptr, style->outdoor);
        EXPECT_EQ(room->ceiling.Get() == nullptr, style->outdoor);
        // Outdoor rooms get all three textures as well, so Setup has to cope with null walls and
        // ceiling.
        room->Setup(floorTex, wallTex, ceilingTex);
        EXPECT_EQ(room->floor->material()->GetTexture("_TopMap"), floorTex);
        if (!style->outdoor) {
            EXPECT_EQ(room->walls->material()->GetTexture("_SideMap"), wallTex);
            EXPECT_EQ(room->walls->material()->GetTexture("_FrontMap"), wallTex);
            EXPECT_EQ(room->ceiling->material()->GetTexture("_TopMap"), ceilingTex);
        }
        // The shell is static: box colliders on the room layer with no body, and a key light.
        std::vector<BoxCollider*> boxes = go->GetComponentsInChildren<BoxCollider>();
        // This holds for outdoor styles too, which need their colliders even though their walls
        // reference is null.
        EXPECT_GE(boxes.size(), 4u);
        for (BoxCollider* c : boxes) {
            EXPECT_EQ(c->gameObject().Layer(), ContentLayers::kRoom);
            EXPECT_EQ(c->gameObject().GetComponentInParent<Rigidbody>(), nullptr);
        }
        EXPECT_NE(go->GetComponentInChildren<Light>(), nullptr);
    }
}

TEST(RoomTextures, EveryPatternIsALightPatternedImage) {
    std::vector<std::string> names = RoomTextures::FloorNames();
    // The list holds pointers, so the name vectors are not copied; taking their addresses relies
    // on both functions returning references.
    for (const auto* list : {&RoomTextures::WallNames(), &RoomTextures::CeilingNames()})
        names.insert(names.end(), list->begin(), list->end());
    EXPECT_GE(RoomTextures::FloorNames().size(), 3u);
    EXPECT_GE(RoomTextures::WallNames().size(), 3u);
    EXPECT_GE(RoomTextures::CeilingNames().size(), 2u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::shared_ptr<Texture> t = RoomTextures::Make(name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Width(), 256);
        // The extremes start at the wrong ends of the 0 to 1 range so that the first sample
        // replaces them.
        float lo = 1.0f, hi = 0.0f, sum = 0.0f;
        // Steps of 3 visit 0, 3, ... 255, which is 86 positions per axis. The divisor 86 * 86
        // below depends on this step and on the 256 size, so change them together.
        for (int y = 0; y < 256; y += 3)
            for (int x = 0; x < 256; x += 3) {
                Color c = t->GetPixel(x, y);
                float l = (c.r + c.g + c.b) / 3.0f;
                lo = std::min(lo, l);
                hi = std::max(hi, l);
                sum += l;
            }
        // Light enough for the room tint to carry the colour, with a visible pattern.
        EXPECT_GT(sum / (86.0f * 86.0f), 0.75f);
        EXPECT_GT(hi - lo, 0.05f);
    }
    EXPECT_EQ(RoomTextures::Make("tex/floor/lava"), nullptr);
}

TEST(ContentLibrary, ServesGeneratedAssetsByNameAndTheLongestPrefix) {
    // Has to come before the first Assets::Get, since this test has no fixture to register the
    // sources for it.
    ContentLibrary::RegisterAll();
    const PropModel* chair = PropCatalog::Model("Chair", PropStyle::Living());
    // Shared pointers are compared, so the registry must hand out the very mesh the catalog's
    // model holds, not an equal copy. A path without a scheme means the Living one.
    EXPECT_EQ(Assets::Get<Mesh>("mesh/props/Chair/piece3"), chair->pieces[3].mesh);
    EXPECT_EQ(Assets::Get<Mesh>("mesh/props/Chair/piece99"), nullptr);
    std::shared_ptr<Mesh> kitchen = Assets::Get<Mesh>("mesh/props/Kitchen/Chair");
    ASSERT_NE(kitchen, nullptr);
    EXPECT_NE(kitchen, chair->intact);
    // An unknown scheme gives null and does not fall back to the Living chair.
    EXPECT_EQ(Assets::Get<Mesh>("mesh/props/Attic/Chair"), nullptr);
    auto matte = Assets::Get<Material>("mat/props/matte");
    auto glossy = Assets::Get<Material>("mat/props/glossy");
    ASSERT_TRUE(matte && glossy);
    EXPECT_GT(glossy->GetFloat("_Smoothness"), matte->GetFloat("_Smoothness"));
    EXPECT_NE(Assets::Get<Mesh>("mesh/rooms/Kitchen/decor"), nullptr);
    EXPECT_EQ(Assets::Get<Mesh>("mesh/rooms/Kitchen/roof"), nullptr);
    auto custom = Mesh::Create();
    // The prefix is matched as plain text, not by path segment: ToyDuck begins with Toy and goes
    // to this source, while Table does not and stays with the props' own.
    ContentLibrary::AddMeshSource("mesh/props/Toy",
                                  [custom](const std::string&) { return custom; });
    EXPECT_EQ(Assets::Get<Mesh>("mesh/props/ToyDuck"), custom);
    EXPECT_NE(Assets::Get<Mesh>("mesh/props/Table"), custom);
}
