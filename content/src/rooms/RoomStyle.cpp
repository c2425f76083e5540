/*
 * Holds the looks of the rooms as constant data: colours, pattern lists, size, light, fog and prop
 * style. Each named function builds its style once, on the first call, and returns that same
 * object afterwards. LivingRoom, Kitchen, Office and Garden start from a default RoomStyle; the
 * others copy one of the first three and override what differs, so an edit to a base reaches its
 * copies in the fields they leave alone. All gathers these styles plus those of RoomVariants, and
 * Find searches that list by name.
 */
#include "content/src/rooms/RoomStyle.h"

#include "content/src/props/PropStyle.h"
#include "content/src/rooms/RoomVariants.h"

// Base of Bedroom, Lounge, Studio and ChinaShop. It sets no decor, size, map scale, light
// intensity or fog range, so those keep the RoomStyle defaults, here and in the copies that don't
// set them either.
const RoomStyle& RoomStyle::LivingRoom() {
    // As a function-local static the style is built when first asked for, even by another style or
    // during start-up, so it doesn't depend on the initialisation order of source files.
    static const RoomStyle s = [] {
        RoomStyle r;
        r.name = "LivingRoom";
        r.floorPatterns = {"tex/floor/planks", "tex/floor/parquet", "tex/floor/carpet"};
        r.wallPatterns = {"tex/walls/wallpaper_stripes", "tex/walls/wallpaper_diamonds",
                          "tex/walls/plaster"};
        r.ceilingPatterns = {"tex/ceiling/plaster"};
        // Only the address is stored, so the PropStyle object has to outlive this style. The
        // copies of the living room share the pointer.
        r.props = &PropStyle::Living();
        r.wall = Color::FromHex("#F6E7D2");
        r.floor = Color::FromHex("#B5835A");
        r.ceiling = Color::FromHex("#FFF8EE");
        r.trim = Color::FromHex("#FFFDF8");
        // The three textures repeat the first entries of the pattern lists above. When a list
        // changes, keep the texture in it: in all the styles here the texture is one of the listed
        // patterns.
        r.floorTexture = "tex/floor/planks";
        r.wallTexture = "tex/walls/wallpaper_stripes";
        r.ceilingTexture = "tex/ceiling/plaster";
        r.lightColor = Color::FromHex("#FFEBD0");
        r.lightEuler = {52.0f, -38.0f, 0.0f};
        r.ambientSky = Color::FromHex("#7282A0");
        r.ambientGround = Color::FromHex("#9A8C88");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

// Base of Diner and Cafe, which keep its props, decor, white ceiling and trim, and the map scale
// of 0.5.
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
        r.wall = Color::FromHex("#E8F1F2");
        r.floor = Color::FromHex("#DDD3C4");
        r.ceiling = Color::FromHex("#FFFFFF");
        r.trim = Color::FromHex("#FFFFFF");
        r.floorTexture = "tex/floor/checker";
        r.wallTexture = "tex/walls/plaster";
        r.ceilingTexture = "tex/ceiling/plaster";
        r.mapScale = 0.5f;
        r.lightColor = Color::FromHex("#FFF1DC");
        r.lightEuler = {55.0f, 32.0f, 0.0f};
        r.ambientSky = Color::FromHex("#7890A8");
        r.ambientGround = Color::FromHex("#9096A0");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

// Base of OpenOffice, Garage and Study. All three keep its props; OpenOffice and Study also keep
// its decor and the #F8F9FA trim.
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
        r.wall = Color::FromHex("#E9ECEF");
        r.floor = Color::FromHex("#6C757D");
        r.ceiling = Color::FromHex("#F8F9FA");
        r.trim = Color::FromHex("#F8F9FA");
        r.floorTexture = "tex/floor/carpet";
        r.wallTexture = "tex/walls/plaster";
        r.ceilingTexture = "tex/ceiling/panels";
        r.lightColor = Color::FromHex("#FFF4E6");
        r.lightEuler = {58.0f, -28.0f, 0.0f};
        r.ambientSky = Color::FromHex("#7A8AA6");
        r.ambientGround = Color::FromHex("#8C909C");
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
        // The only style here to set this flag, together with a height of 1.1 where the other
        // heights set here run from 2.9 to 3.4.
        r.outdoor = true;
        r.wall = Color::FromHex("#FFFFFF");
        r.floor = Color::FromHex("#D8C3A5");
        r.ceiling = Color::FromHex("#9ED8F5");
        r.trim = Color::FromHex("#FFFFFF");
        r.floorTexture = "tex/floor/planks_narrow";
        r.wallTexture = "tex/walls/boards";
        r.ceilingTexture = "tex/ceiling/plaster";
        r.lightColor = Color::FromHex("#FFF3DE");
        r.lightIntensity = 0.95f;
        r.lightEuler = {50.0f, -30.0f, 0.0f};
        r.ambientSky = Color::FromHex("#86A8C8");
        r.ambientGround = Color::FromHex("#6E7A58");
        // The fog doesn't follow the wall here: the wall is pure white, so copying it would give
        // white fog instead of this pale blue.
        r.fogColor = Color::FromHex("#CDEBFA");
        r.fogStart = 16.0f;
        r.fogEnd = 60.0f;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Bedroom() {
    static const RoomStyle s = [] {
        // A copy, not a reference: the overrides below leave the living room untouched. Props, the
        // #FFFDF8 trim and the plaster ceiling texture come through unchanged.
        RoomStyle r = LivingRoom();
        // Each copy has to replace the name. Left alone it would still be "LivingRoom", and Find
        // would return the real living room, which comes earlier in the list.
        r.name = "Bedroom";
        r.floorPatterns = {"tex/floor/parquet", "tex/floor/carpet", "tex/floor/planks"};
        r.wallPatterns = {"tex/walls/wallpaper_dots", "tex/walls/wallpaper_stripes"};
        r.ceilingPatterns = {"tex/ceiling/plaster"};
        r.width = 6.2f;
        r.depth = 6.4f;
        r.height = 3.0f;
        r.wall = Color::FromHex("#ECE3F3");
        r.floor = Color::FromHex("#C49A6C");
        r.ceiling = Color::FromHex("#FFFAFF");
        r.floorTexture = "tex/floor/parquet";
        r.wallTexture = "tex/walls/wallpaper_dots";
        r.lightColor = Color::FromHex("#FFE6CC");
        r.lightIntensity = 0.8f;
        r.lightEuler = {48.0f, 34.0f, 0.0f};
        r.ambientSky = Color::FromHex("#7C7AA6");
        r.ambientGround = Color::FromHex("#A08E92");
        // Has to be repeated after wall is set: the copy arrives with the living room's fog colour
        // #F6E7D2, not with a link to wall, so without this line the fog would not match the new
        // #ECE3F3.
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Lounge() {
    static const RoomStyle s = [] {
        // The ceiling texture isn't set below, so it stays the living room's plaster; that entry
        // therefore has to remain in the ceiling list.
        RoomStyle r = LivingRoom();
        r.name = "Lounge";
        r.floorPatterns = {"tex/floor/planks", "tex/floor/parquet"};
        r.wallPatterns = {"tex/walls/wallpaper_diamonds", "tex/walls/wallpaper_stripes"};
        r.ceilingPatterns = {"tex/ceiling/plaster", "tex/ceiling/boards"};
        r.width = 7.2f;
        r.depth = 7.6f;
        r.height = 3.4f;
        r.wall = Color::FromHex("#DDE8D3");
        r.floor = Color::FromHex("#8E5E3C");
        r.ceiling = Color::FromHex("#FBFFF6");
        r.floorTexture = "tex/floor/planks";
        r.wallTexture = "tex/walls/wallpaper_diamonds";
        r.lightColor = Color::FromHex("#FFF0D6");
        r.lightEuler = {54.0f, 26.0f, 0.0f};
        r.ambientSky = Color::FromHex("#6E8C96");
        r.ambientGround = Color::FromHex("#8E8A74");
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
        r.wall = Color::FromHex("#FFF1CC");
        r.floor = Color::FromHex("#E3CDB8");
        r.floorTexture = "tex/floor/tiles";
        r.wallTexture = "tex/walls/subway_tiles";
        // Needed because Kitchen's plaster isn't in this style's ceiling list, which offers panels
        // only.
        r.ceilingTexture = "tex/ceiling/panels";
        r.lightColor = Color::FromHex("#FFEFD2");
        r.lightEuler = {56.0f, -30.0f, 0.0f};
        r.ambientSky = Color::FromHex("#8A8CA0");
        r.ambientGround = Color::FromHex("#A69880");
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
        r.wall = Color::FromHex("#F1ECE4");
        r.floor = Color::FromHex("#7B6F63");
        r.floorTexture = "tex/floor/carpet";
        r.wallTexture = "tex/walls/boards";
        r.lightColor = Color::FromHex("#FFF8EC");
        r.lightEuler = {60.0f, 24.0f, 0.0f};
        r.ambientSky = Color::FromHex("#8490A6");
        r.ambientGround = Color::FromHex("#948A80");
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
        // Replaces the Office decor, but the props pointer is still the Office one. Different
        // props for the garage would need props set here as well.
        r.decor = Decor::Garage;
        r.width = 7.4f;
        r.depth = 7.2f;
        r.height = 3.3f;
        r.wall = Color::FromHex("#DAD6CE");
        r.floor = Color::FromHex("#9C9A94");
        r.ceiling = Color::FromHex("#EDEBE6");
        r.trim = Color::FromHex("#5C6770");
        r.floorTexture = "tex/floor/tiles";
        r.wallTexture = "tex/walls/plaster";
        r.ceilingTexture = "tex/ceiling/boards";
        r.mapScale = 0.4f;
        r.lightColor = Color::FromHex("#F4F8FF");
        r.lightIntensity = 0.9f;
        r.lightEuler = {62.0f, -20.0f, 0.0f};
        r.ambientSky = Color::FromHex("#7E8A9A");
        r.ambientGround = Color::FromHex("#8A8478");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

const RoomStyle& RoomStyle::Studio() {
    static const RoomStyle s = [] {
        // Keeps the living room's ceiling colour #FFF8EE as well as its trim and props, so
        // recolouring that ceiling changes this room too. ChinaShop does the same; Bedroom and
        // Lounge set their own.
        RoomStyle r = LivingRoom();
        r.name = "Studio";
        r.floorPatterns = {"tex/floor/planks_narrow", "tex/floor/planks"};
        r.wallPatterns = {"tex/walls/wallpaper_stripes", "tex/walls/wallpaper_dots"};
        r.ceilingPatterns = {"tex/ceiling/plaster"};
        r.width = 6.0f;
        r.depth = 6.2f;
        r.height = 2.9f;
        r.wall = Color::FromHex("#FBE3D6");
        r.floor = Color::FromHex("#D2A679");
        r.floorTexture = "tex/floor/planks_narrow";
        r.wallTexture = "tex/walls/wallpaper_stripes";
        r.lightColor = Color::FromHex("#FFE9D2");
        r.lightEuler = {50.0f, 40.0f, 0.0f};
        r.ambientSky = Color::FromHex("#8A84A0");
        r.ambientGround = Color::FromHex("#A89082");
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
        r.wall = Color::FromHex("#F9E2E2");
        r.floor = Color::FromHex("#CFC2B2");
        r.floorTexture = "tex/floor/checker";
        r.wallTexture = "tex/walls/subway_tiles";
        r.lightColor = Color::FromHex("#FFF0E0");
        r.lightEuler = {52.0f, -36.0f, 0.0f};
        r.ambientSky = Color::FromHex("#8A88A8");
        r.ambientGround = Color::FromHex("#A29494");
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
        r.wall = Color::FromHex("#D8E6DC");
        r.floor = Color::FromHex("#8A6A4E");
        r.ceiling = Color::FromHex("#FAFDF8");
        r.floorTexture = "tex/floor/parquet";
        r.wallTexture = "tex/walls/plaster";
        // Without this the panels texture of Office would remain, which isn't in the ceiling list
        // above.
        r.ceilingTexture = "tex/ceiling/plaster";
        r.lightColor = Color::FromHex("#FFEBD2");
        r.lightIntensity = 0.8f;
        r.lightEuler = {50.0f, 30.0f, 0.0f};
        r.ambientSky = Color::FromHex("#6E8A8C");
        r.ambientGround = Color::FromHex("#8C8270");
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
        r.wall = Color::FromHex("#F7E1E6");
        r.floor = Color::FromHex("#A8744F");
        r.floorTexture = "tex/floor/parquet";
        r.wallTexture = "tex/walls/wallpaper_diamonds";
        r.lightColor = Color::FromHex("#FFF2E2");
        // LivingRoom leaves the intensity at its default. A value added there would reach Lounge
        // and Studio, but not this room or Bedroom, which set their own.
        r.lightIntensity = 0.9f;
        r.lightEuler = {50.0f, -24.0f, 0.0f};
        r.ambientSky = Color::FromHex("#8C82A4");
        r.ambientGround = Color::FromHex("#A88E8A");
        r.fogColor = r.wall;
        return r;
    }();
    return s;
}

// Returns the styles written out here first, in the order listed, then the variants in theirs. The
// list is built once and never refreshed, and a new style function has to be added by hand or Find
// won't see it.
const std::vector<const RoomStyle*>& RoomStyle::All() {
    static const std::vector<const RoomStyle*> all{
        &LivingRoom(), &Kitchen(), &Office(), &Garden(), &Bedroom(), &Lounge(),   &Diner(),
        &OpenOffice(), &Garage(),  &Studio(), &Cafe(),   &Study(),   &ChinaShop()};
    static const std::vector<const RoomStyle*> every = [] {
        std::vector<const RoomStyle*> out = all;
        // Stores addresses of the RoomVariants elements, so these have to stay in place for as
        // long as the list is used. RoomVariants::All must not call All or Find while this runs,
        // since re-entering the initialisation of a static is undefined behaviour; calling a
        // single style such as Kitchen is fine.
        for (const RoomStyle& r : RoomVariants::All()) out.push_back(&r);
        return out;
    }();
    return every;
}

// Linear search with an exact, case-sensitive comparison, so "cafe" does not match Cafe. The first
// hit wins: a style written out here hides a variant of the same name.
const RoomStyle* RoomStyle::Find(const std::string& name) {
    for (const RoomStyle* s : All())
        if (s->name == name) return s;
    // There is no fallback style, so the caller has to check for null when the name may be
    // unknown.
    return nullptr;
}
