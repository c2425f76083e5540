#pragma once

#include <memory>
#include <string>

#include "content/src/levels/SceneJson.h"
#include "engine/core/Vector3.h"

class Material;
class Mesh;
struct RoomStyle;

// Builds the rooms: meshes of the shell (floor, walls, ceiling, drawn with the Room shader so
// the level manager can swap their patterns), the decor that makes each room read at a glance
// (windows, skirting, curtains, cabinets, pictures, lamps; not breakable), their materials and
// the room template. Names:
//   meshes    "mesh/rooms/<Room>/floor|walls|ceiling|decor|glow"
//   materials "mat/rooms/<Room>/floor|walls|ceiling|backsplash", "mat/rooms/decor" (lit,
//             vertex colours), "mat/rooms/glow" (unlit: window views, light panels, sky)
//   template  "rooms/<Room>"
class RoomKit {
public:
    // The mesh of an asset name; null when it names none.
    static std::shared_ptr<Mesh> FindMesh(const std::string& assetName);
    // A new material of an asset name; null when it names none.
    static std::shared_ptr<Material> MakeMaterial(const std::string& assetName);
    // The room template: the root with Room (floor, walls and ceiling renderers) and RoomLook,
    // the shell renderers, decor, static box colliders on the room layer and the key light.
    static SceneJson::Json TemplateDocument(const RoomStyle& style);
    // Forgets every generated room mesh (meshes already handed out stay valid).
    static void ClearCache();
    // Where the player's camera stands for a room, and the point it looks at (world, metres).
    static Vector3 CameraPosition(const RoomStyle& style);
    static Vector3 CameraTarget(const RoomStyle& style);
    // How far the floor and walls reach in front of the open side (towards -Z), metres.
    static constexpr float kFrontReach = 2.5f;
};
