#include "content/src/rooms/RoomStyle.h"

#include "content/src/props/PropStyle.h"
#include "content/src/rooms/RoomVariants.h"

namespace {

Color Hex(const char* hex) {
    return Color::FromHex(hex);
}

}  // namespace

const RoomStyle& RoomStyle::LivingRoom() {
    static const RoomStyle s = [] {
        RoomStyle r;
        r.name = "LivingRoom";
        r.floorPatterns = {"tex/floor/planks", "tex/floor/parquet", "tex/floor/carpet"};
        r.wallPatterns = {"tex/walls/wallpaper_stripes", "tex/walls/wallpaper_diamonds",
                          "tex/walls/plaster"};
        r.ceilingPatterns = {"tex/ceiling/plaster"};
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
        r.floorPatterns = {"tex/floor/checker", "tex/floor/tiles"};
        r.wallPatterns = {"tex/walls/plaster", "tex/walls/subway_tiles"};
        r.ceilingPatterns = {"tex/ceiling/plaster", "tex/ceiling/panels"};
        r.props = &PropStyle::Kitchen();
        r.decor = Decor::Kitchen;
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
        r.floorPatterns = {"tex/floor/carpet", "tex/floor/tiles"};
        r.wallPatterns = {"tex/walls/plaster", "tex/walls/boards"};
        r.ceilingPatterns = {"tex/ceiling/panels"};
        r.props = &PropStyle::Office();
        r.decor = Decor::Office;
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
        r.floorPatterns = {"tex/floor/planks_narrow", "tex/ground/paving", "tex/ground/gravel"};
        r.wallPatterns = {"tex/walls/boards"};
        r.ceilingPatterns = {"tex/ceiling/plaster"};
        r.props = &PropStyle::Garden();
        r.decor = Decor::Garden;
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

const RoomStyle& RoomStyle::Bedroom() {
    static const RoomStyle s = [] {
        RoomStyle r = LivingRoom();
        r.name = "Bedroom";
        r.floorPatterns = {"tex/floor/parquet", "tex/floor/carpet", "tex/floor/planks"};
        r.wallPatterns = {"tex/walls/wallpaper_dots", "tex/walls/wallpaper_stripes"};
        r.ceilingPatterns = {"tex/ceiling/plaster"};
        r.width = 6.2f;
        r.depth = 6.4f;
        r.height = 3.0f;
        r.wall = Hex("#ECE3F3");
        r.floor = Hex("#C49A6C");
        r.ceiling = Hex("#FFFAFF");
        r.floorTexture = "tex/floor/parquet";
        r.wallTexture = "tex/walls/wallpaper_dots";
        r.lightColor = Hex("#FFE6CC");
        r.lightIntensity = 0.8f;
        r.lightEuler = {48.0f, 34.0f, 0.0f};
        r.ambientSky = Hex("#7C7AA6");
        r.ambientGround = Hex("#A08E92");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Lounge() {
    static const RoomStyle s = [] {
        RoomStyle r = LivingRoom();
        r.name = "Lounge";
        r.floorPatterns = {"tex/floor/planks", "tex/floor/parquet"};
        r.wallPatterns = {"tex/walls/wallpaper_diamonds", "tex/walls/wallpaper_stripes"};
        r.ceilingPatterns = {"tex/ceiling/plaster", "tex/ceiling/boards"};
        r.width = 7.2f;
        r.depth = 7.6f;
        r.height = 3.4f;
        r.wall = Hex("#DDE8D3");
        r.floor = Hex("#8E5E3C");
        r.ceiling = Hex("#FBFFF6");
        r.floorTexture = "tex/floor/planks";
        r.wallTexture = "tex/walls/wallpaper_diamonds";
        r.lightColor = Hex("#FFF0D6");
        r.lightEuler = {54.0f, 26.0f, 0.0f};
        r.ambientSky = Hex("#6E8C96");
        r.ambientGround = Hex("#8E8A74");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Diner() {
    static const RoomStyle s = [] {
        RoomStyle r = Kitchen();
        r.name = "Diner";
        r.floorPatterns = {"tex/floor/tiles", "tex/floor/checker"};
        r.wallPatterns = {"tex/walls/subway_tiles"};
        r.ceilingPatterns = {"tex/ceiling/panels"};
        r.width = 6.8f;
        r.depth = 7.0f;
        r.height = 3.1f;
        r.wall = Hex("#FFF1CC");
        r.floor = Hex("#E3CDB8");
        r.floorTexture = "tex/floor/tiles";
        r.wallTexture = "tex/walls/subway_tiles";
        r.ceilingTexture = "tex/ceiling/panels";
        r.lightColor = Hex("#FFEFD2");
        r.lightEuler = {56.0f, -30.0f, 0.0f};
        r.ambientSky = Hex("#8A8CA0");
        r.ambientGround = Hex("#A69880");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::OpenOffice() {
    static const RoomStyle s = [] {
        RoomStyle r = Office();
        r.name = "OpenOffice";
        r.floorPatterns = {"tex/floor/carpet", "tex/floor/concrete"};
        r.wallPatterns = {"tex/walls/boards", "tex/walls/plaster"};
        r.ceilingPatterns = {"tex/ceiling/panels"};
        r.width = 7.8f;
        r.depth = 7.8f;
        r.height = 3.4f;
        r.wall = Hex("#F1ECE4");
        r.floor = Hex("#7B6F63");
        r.floorTexture = "tex/floor/carpet";
        r.wallTexture = "tex/walls/boards";
        r.lightColor = Hex("#FFF8EC");
        r.lightEuler = {60.0f, 24.0f, 0.0f};
        r.ambientSky = Hex("#8490A6");
        r.ambientGround = Hex("#948A80");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Garage() {
    static const RoomStyle s = [] {
        RoomStyle r = Office();
        r.name = "Garage";
        r.floorPatterns = {"tex/floor/concrete", "tex/floor/tiles"};
        r.wallPatterns = {"tex/walls/plaster", "tex/walls/boards"};
        r.ceilingPatterns = {"tex/ceiling/boards", "tex/ceiling/panels"};
        r.decor = Decor::Garage;
        r.width = 7.4f;
        r.depth = 7.2f;
        r.height = 3.3f;
        r.wall = Hex("#DAD6CE");
        r.floor = Hex("#9C9A94");
        r.ceiling = Hex("#EDEBE6");
        r.trim = Hex("#5C6770");
        r.floorTexture = "tex/floor/tiles";
        r.wallTexture = "tex/walls/plaster";
        r.ceilingTexture = "tex/ceiling/boards";
        r.mapScale = 0.4f;
        r.lightColor = Hex("#F4F8FF");
        r.lightIntensity = 0.9f;
        r.lightEuler = {62.0f, -20.0f, 0.0f};
        r.ambientSky = Hex("#7E8A9A");
        r.ambientGround = Hex("#8A8478");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Studio() {
    static const RoomStyle s = [] {
        RoomStyle r = LivingRoom();
        r.name = "Studio";
        r.floorPatterns = {"tex/floor/planks_narrow", "tex/floor/planks"};
        r.wallPatterns = {"tex/walls/wallpaper_stripes", "tex/walls/wallpaper_dots"};
        r.ceilingPatterns = {"tex/ceiling/plaster"};
        r.width = 6.0f;
        r.depth = 6.2f;
        r.height = 2.9f;
        r.wall = Hex("#FBE3D6");
        r.floor = Hex("#D2A679");
        r.floorTexture = "tex/floor/planks_narrow";
        r.wallTexture = "tex/walls/wallpaper_stripes";
        r.lightColor = Hex("#FFE9D2");
        r.lightEuler = {50.0f, 40.0f, 0.0f};
        r.ambientSky = Hex("#8A84A0");
        r.ambientGround = Hex("#A89082");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Cafe() {
    static const RoomStyle s = [] {
        RoomStyle r = Kitchen();
        r.name = "Cafe";
        r.floorPatterns = {"tex/floor/checker", "tex/floor/tiles"};
        r.wallPatterns = {"tex/walls/subway_tiles", "tex/walls/plaster"};
        r.ceilingPatterns = {"tex/ceiling/plaster"};
        r.width = 6.0f;
        r.depth = 6.2f;
        r.height = 2.9f;
        r.wall = Hex("#F9E2E2");
        r.floor = Hex("#CFC2B2");
        r.floorTexture = "tex/floor/checker";
        r.wallTexture = "tex/walls/subway_tiles";
        r.lightColor = Hex("#FFF0E0");
        r.lightEuler = {52.0f, -36.0f, 0.0f};
        r.ambientSky = Hex("#8A88A8");
        r.ambientGround = Hex("#A29494");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Study() {
    static const RoomStyle s = [] {
        RoomStyle r = Office();
        r.name = "Study";
        r.floorPatterns = {"tex/floor/parquet", "tex/floor/carpet"};
        r.wallPatterns = {"tex/walls/plaster", "tex/walls/boards"};
        r.ceilingPatterns = {"tex/ceiling/plaster", "tex/ceiling/boards"};
        r.width = 6.6f;
        r.depth = 6.4f;
        r.height = 3.0f;
        r.wall = Hex("#D8E6DC");
        r.floor = Hex("#8A6A4E");
        r.ceiling = Hex("#FAFDF8");
        r.floorTexture = "tex/floor/parquet";
        r.wallTexture = "tex/walls/plaster";
        r.ceilingTexture = "tex/ceiling/plaster";
        r.lightColor = Hex("#FFEBD2");
        r.lightIntensity = 0.8f;
        r.lightEuler = {50.0f, 30.0f, 0.0f};
        r.ambientSky = Hex("#6E8A8C");
        r.ambientGround = Hex("#8C8270");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::ChinaShop() {
    static const RoomStyle s = [] {
        RoomStyle r = LivingRoom();
        r.name = "ChinaShop";
        r.floorPatterns = {"tex/floor/parquet", "tex/floor/planks"};
        r.wallPatterns = {"tex/walls/wallpaper_diamonds", "tex/walls/wallpaper_dots"};
        r.ceilingPatterns = {"tex/ceiling/plaster"};
        r.width = 6.8f;
        r.depth = 6.8f;
        r.height = 3.3f;
        r.wall = Hex("#F7E1E6");
        r.floor = Hex("#A8744F");
        r.floorTexture = "tex/floor/parquet";
        r.wallTexture = "tex/walls/wallpaper_diamonds";
        r.lightColor = Hex("#FFF2E2");
        r.lightIntensity = 0.9f;
        r.lightEuler = {50.0f, -24.0f, 0.0f};
        r.ambientSky = Hex("#8C82A4");
        r.ambientGround = Hex("#A88E8A");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const std::vector<const RoomStyle*>& RoomStyle::All() {
    static const std::vector<const RoomStyle*> all{
        &LivingRoom(), &Kitchen(), &Office(), &Garden(), &Bedroom(), &Lounge(),   &Diner(),
        &OpenOffice(), &Garage(),  &Studio(), &Cafe(),   &Study(),   &ChinaShop()};
    static const std::vector<const RoomStyle*> every = [] {
        std::vector<const RoomStyle*> out = all;
        for (const RoomStyle& r : RoomVariants::All()) out.push_back(&r);
        return out;
    }();
    return every;
}

const RoomStyle* RoomStyle::Find(const std::string& name) {
    for (const RoomStyle* s : All())
        if (s->name == name) return s;
    return nullptr;
}
