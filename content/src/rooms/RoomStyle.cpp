#include "content/src/rooms/RoomStyle.h"

#include "content/src/props/PropStyle.h"

namespace {

Color Hex(const char* hex) {
    return Color::FromHex(hex);
}

}  // namespace

const RoomStyle& RoomStyle::LivingRoom() {
    static const RoomStyle s = [] {
        RoomStyle r;
        r.name = "LivingRoom";
        r.props = &PropStyle::Living();
        r.wall = Hex("#F6E7D2");
        r.floor = Hex("#B5835A");
        r.ceiling = Hex("#FFF8EE");
        r.trim = Hex("#FFFDF8");
        r.floorTexture = "tex/floor/planks";
        r.wallTexture = "tex/walls/wallpaper_stripes";
        r.ceilingTexture = "tex/ceiling/plaster";
        r.lightColor = Hex("#FFEBD0");
        r.lightEuler = {52.0f, -38.0f, 0.0f};
        r.ambientSky = Hex("#7282A0");
        r.ambientGround = Hex("#9A8C88");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Kitchen() {
    static const RoomStyle s = [] {
        RoomStyle r;
        r.name = "Kitchen";
        r.props = &PropStyle::Kitchen();
        r.width = 6.0f;
        r.depth = 6.6f;
        r.height = 3.0f;
        r.wall = Hex("#E8F1F2");
        r.floor = Hex("#DDD3C4");
        r.ceiling = Hex("#FFFFFF");
        r.trim = Hex("#FFFFFF");
        r.floorTexture = "tex/floor/checker";
        r.wallTexture = "tex/walls/plaster";
        r.ceilingTexture = "tex/ceiling/plaster";
        r.mapScale = 0.5f;
        r.lightColor = Hex("#FFF1DC");
        r.lightEuler = {55.0f, 32.0f, 0.0f};
        r.ambientSky = Hex("#7890A8");
        r.ambientGround = Hex("#9096A0");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Office() {
    static const RoomStyle s = [] {
        RoomStyle r;
        r.name = "Office";
        r.props = &PropStyle::Office();
        r.width = 7.0f;
        r.depth = 7.4f;
        r.height = 3.2f;
        r.wall = Hex("#E9ECEF");
        r.floor = Hex("#6C757D");
        r.ceiling = Hex("#F8F9FA");
        r.trim = Hex("#F8F9FA");
        r.floorTexture = "tex/floor/carpet";
        r.wallTexture = "tex/walls/plaster";
        r.ceilingTexture = "tex/ceiling/panels";
        r.lightColor = Hex("#FFF4E6");
        r.lightEuler = {58.0f, -28.0f, 0.0f};
        r.ambientSky = Hex("#7A8AA6");
        r.ambientGround = Hex("#8C909C");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Garden() {
    static const RoomStyle s = [] {
        RoomStyle r;
        r.name = "Garden";
        r.props = &PropStyle::Garden();
        r.width = 7.6f;
        r.depth = 7.0f;
        r.height = 1.1f;
        r.outdoor = true;
        r.wall = Hex("#FFFFFF");
        r.floor = Hex("#D8C3A5");
        r.ceiling = Hex("#9ED8F5");
        r.trim = Hex("#FFFFFF");
        r.floorTexture = "tex/floor/planks_narrow";
        r.wallTexture = "tex/walls/boards";
        r.ceilingTexture = "tex/ceiling/plaster";
        r.lightColor = Hex("#FFF3DE");
        r.lightIntensity = 0.95f;
        r.lightEuler = {50.0f, -30.0f, 0.0f};
        r.ambientSky = Hex("#86A8C8");
        r.ambientGround = Hex("#6E7A58");
        r.fogColor = Hex("#CDEBFA");
        r.fogStart = 16.0f;
        r.fogEnd = 60.0f;
        return r;
    }();
    return s;
}

const std::vector<const RoomStyle*>& RoomStyle::All() {
    static const std::vector<const RoomStyle*> all{&LivingRoom(), &Kitchen(), &Office(), &Garden()};
    return all;
}

const RoomStyle* RoomStyle::Find(const std::string& name) {
    for (const RoomStyle* s : All())
        if (s->name == name) return s;
    return nullptr;
}
