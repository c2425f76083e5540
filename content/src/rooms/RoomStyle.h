#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

struct PropStyle;

// The look and size of one room: surface tints and default patterns, the key light, the
// ambient light and fog, and the prop scheme its furniture uses. Rooms share one layout: the
// floor at y = 0, the open side at z = 0 facing the player, the back wall at z = depth, the
// side walls at x = -width / 2 and +width / 2.
struct RoomStyle {
    // The set of fixed dressing drawn on the walls, floor and ceiling.
    enum class Decor { Living, Kitchen, Office, Garden, Garage };

    // The template name is "rooms/<name>"; meshes "mesh/rooms/<name>/<part>".
    std::string name;
    const PropStyle* props = nullptr;
    Decor decor = Decor::Living;
    float width = 6.4f;
    float depth = 7.0f;
    float height = 3.2f;
    // Outdoor rooms have no ceiling; their walls are a fence drawn as decor.
    bool outdoor = false;
    Color wall;
    Color floor;
    Color ceiling;
    Color trim;
    std::string floorTexture;
    std::string wallTexture;
    std::string ceilingTexture;
    // The patterns that suit the room, one drawn per surface when the level loads (the room's
    // Room component lists them); empty lists leave the choice to the level manager.
    std::vector<std::string> floorPatterns;
    std::vector<std::string> wallPatterns;
    std::vector<std::string> ceilingPatterns;
    // Pattern repeats per metre of the room surfaces.
    float mapScale = 0.45f;
    Color lightColor;
    float lightIntensity = 0.85f;
    // The key light's rotation (Euler degrees): pitch down, then yaw.
    Vector3 lightEuler;
    Color ambientSky;
    Color ambientGround;
    Color fogColor;
    float fogStart = 9.0f;
    float fogEnd = 26.0f;

    // The rooms. Each level has its own; rooms of one kind share their decor and prop scheme
    // and differ in size, tints, patterns and light.
    static const RoomStyle& LivingRoom();
    static const RoomStyle& Kitchen();
    static const RoomStyle& Office();
    static const RoomStyle& Garden();
    static const RoomStyle& Bedroom();
    static const RoomStyle& Lounge();
    static const RoomStyle& Diner();
    static const RoomStyle& OpenOffice();
    static const RoomStyle& Garage();
    static const RoomStyle& Studio();
    static const RoomStyle& Cafe();
    static const RoomStyle& Study();
    static const RoomStyle& ChinaShop();
    // Every room: the ones above, then the further rooms of RoomVariants.
    static const std::vector<const RoomStyle*>& All();
    // The room of that name, or null.
    static const RoomStyle* Find(const std::string& name);
    std::string TemplateName() const { return "rooms/" + name; }
};
