/*
 * Puts the textures chosen for a level onto the materials of three renderers. Setup walks each
 * renderer's material list and writes a texture where the material has the tested property. A
 * surface whose reference is empty is skipped, so a room without a ceiling, for example, still
 * gets its floor and walls.
 */
#include "game/flow/Room.h"

#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

RUBBLE_REGISTER_COMPONENT(Room, Component, [](TypeInfo& t) {
    t.Field("floor", &Room::floor).Field("walls", &Room::walls).Field("ceiling", &Room::ceiling);
    t.Field("floorTextures", &Room::floorTextures)
        .Field("wallsTextures", &Room::wallsTextures)
        .Field("ceilingTextures", &Room::ceilingTextures);
})

void Room::Setup(std::shared_ptr<Texture> pFloor, std::shared_ptr<Texture> pWalls,
                 std::shared_ptr<Texture> pCeiling) {
    if (MeshRenderer* r = floor.Get())
        for (auto& m : r->materials())
            if (m->HasProperty("_TopMap")) m->SetTexture("_TopMap", pFloor);
    if (MeshRenderer* r = walls.Get())
        for (auto& m : r->materials())
            if (m->HasProperty("_SideMap")) {
                // One wall texture fills both maps, so the pattern matches on side and front
                // faces.
                m->SetTexture("_SideMap", pWalls);
                m->SetTexture("_FrontMap", pWalls);
            }
    if (MeshRenderer* r = ceiling.Get())
        for (auto& m : r->materials())
            if (m->HasProperty("_TopMap")) m->SetTexture("_TopMap", pCeiling);
}
