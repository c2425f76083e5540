#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MeshRenderer;
class Texture;

// The level's room: its floor, walls and ceiling renderers, which take the textures chosen
// when the level loads.
class Room : public Component {
    RUBBLE_COMPONENT(Room)

public:
    Ref<MeshRenderer> floor;
    Ref<MeshRenderer> walls;
    Ref<MeshRenderer> ceiling;
    // The patterns that suit this room (a garden's ground, a bathroom's tiles). When a list
    // is empty the level manager draws from its own list for that surface.
    std::vector<std::shared_ptr<Texture>> floorTextures;
    std::vector<std::shared_ptr<Texture>> wallsTextures;
    std::vector<std::shared_ptr<Texture>> ceilingTextures;

    // Applies the textures to each renderer's own material instances: "_TopMap" of the floor
    // and the ceiling, "_SideMap" and "_FrontMap" of the walls (materials without the
    // property are left alone).
    void Setup(std::shared_ptr<Texture> pFloor, std::shared_ptr<Texture> pWalls,
               std::shared_ptr<Texture> pCeiling);
};
