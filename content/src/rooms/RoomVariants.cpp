/*
 * Builds a fixed set of rooms by copying base rooms and overriding part of each copy. A table
 * holds one compact row per room, with colours as hex text and patterns as asset names; Make turns
 * a row into a complete RoomStyle. All runs the table through Make once, on the first call, and
 * from then on returns the same finished vector. A change to a base room therefore also reaches
 * the rooms built on it, in whatever fields their rows don't replace.
 */
#include "content/src/rooms/RoomVariants.h"

namespace {

Color Hex(const char* hex) {
    return Color::FromHex(hex);
}

// A room made from a base room: its decor, prop scheme and light colour, with its own size,
// tints, patterns (the first of each list is the one its template starts with), key light
// direction and ambient colours.
struct Variant {
    // Held by reference, so the base must outlive the row; Make copies it. The table fills these
    // fields by position, so reordering them means reordering the rows, and swapped neighbours of
    // the same type would still compile.
    const RoomStyle& base;
    const char* name;
    // In metres, and in this order: the depth comes before the height. The back wall stands at z =
    // depth and the side walls at half the width either side of x = 0.
    float width, depth, height;
    const char *wall, *floor, *ceiling;
    // The floor list needs at least one name. The other two may be empty, as in the garden rows,
    // which pass {} for both.
    std::vector<std::string> floors, walls, ceilings;
    // Degrees of yaw, positive or negative. The pitch isn't part of a row, because it comes from
    // the base room.
    float lightYaw;
    const char *sky, *ground;
};

// Starts from a full copy, so whatever isn't assigned here stays as in the base: decor, props, the
// outdoor flag, trim, pattern scale, light colour and intensity, fog distances and the light's
// pitch. A field newly added to RoomStyle is inherited in the same way until a row supplies it.
RoomStyle Make(const Variant& v) {
    RoomStyle r = v.base;
    r.name = v.name;
    r.width = v.width;
    r.depth = v.depth;
    r.height = v.height;
    r.wall = Hex(v.wall);
    r.floor = Hex(v.floor);
    r.ceiling = Hex(v.ceiling);
    r.floorPatterns = v.floors;
    r.wallPatterns = v.walls;
    r.ceilingPatterns = v.ceilings;
    // Calling front() on an empty vector is undefined behaviour, and there is no check here, so a
    // row without a floor pattern must not be added.
    r.floorTexture = v.floors.front();
    // With an empty list the base's starting texture stays in place, while the pattern list itself
    // has already been replaced by the empty one above.
    if (!v.walls.empty()) r.wallTexture = v.walls.front();
    if (!v.ceilings.empty()) r.ceilingTexture = v.ceilings.front();
    // The old pitch is read before the assignment replaces the vector, so it survives; the yaw
    // comes from the row and the roll is reset. Bathroom keeps the pitch of Kitchen and turns to
    // 30 degrees.
    r.lightEuler = {r.lightEuler.x, v.lightYaw, 0.0f};
    r.ambientSky = Hex(v.sky);
    r.ambientGround = Hex(v.ground);
    // Must come after the wall colour is set, or the fog would take the base's wall colour.
    // Indoors, distant surfaces then fade towards the wall tint, #DDF0F4 for Bathroom; an outdoor
    // room keeps the fog colour of its base.
    if (!r.outdoor) r.fogColor = r.wall;
    return r;
}

}  // namespace

// The static is initialised once, even if several threads make the first call. The vector is const
// from then on, so references and pointers to its rooms stay valid. The base room functions run
// during this initialisation and must not call back into All, since re-entering it is undefined.
const std::vector<RoomStyle>& RoomVariants::All() {
    static const std::vector<RoomStyle> all = [] {
        // A row reads: base, name, width, depth, height, wall, floor and ceiling tints, the three
        // pattern lists, yaw, then sky and ground ambient. Bathroom is thus a copy of Kitchen, 6.8
        // wide, 7.0 deep and 2.8 high, starting with tex/floor/tiles on the floor. The name also
        // forms the template name, here rooms/Bathroom, so a duplicate would make two rooms share
        // one template. The order of the rows is the order of the returned rooms.
        const std::vector<Variant> variants = {
            {RoomStyle::Kitchen(), "Bathroom", 6.8f, 7.0f, 2.8f, "#DDF0F4", "#E6E2DA", "#FFFFFF", {"tex/floor/tiles", "tex/floor/checker"}, {"tex/walls/subway_tiles"}, {"tex/ceiling/plaster"}, 30.0f, "#7C98B0", "#98A4AC"},
            {RoomStyle::Office(), "Classroom", 7.6f, 7.6f, 3.3f, "#F3EBD2", "#B08A62", "#FBF8F0", {"tex/floor/parquet", "tex/floor/planks"}, {"tex/walls/plaster", "tex/walls/boards"}, {"tex/ceiling/panels"}, -26.0f, "#8A90A0", "#9A8E7A"},
            {RoomStyle::Kitchen(), "CornerShop", 7.0f, 7.0f, 3.2f, "#E4F2E4", "#D8D2C4", "#FFFFFF", {"tex/floor/tiles", "tex/floor/checker"}, {"tex/walls/plaster", "tex/walls/subway_tiles"}, {"tex/ceiling/panels"}, 34.0f, "#84A094", "#9C9A8C"},
            {RoomStyle::LivingRoom(), "Attic", 6.4f, 6.6f, 2.6f, "#E8D6BC", "#9A6E48", "#D9C2A0", {"tex/floor/planks", "tex/floor/planks_narrow"}, {"tex/walls/boards"}, {"tex/ceiling/boards"}, 46.0f, "#8A7C6C", "#8C7458"},
            {RoomStyle::LivingRoom(), "KidsRoom", 6.2f, 7.6f, 2.9f, "#FFF0B8", "#8FC1E3", "#FFFDF2", {"tex/floor/carpet", "tex/floor/planks_narrow"}, {"tex/walls/wallpaper_dots", "tex/walls/wallpaper_stripes"}, {"tex/ceiling/plaster"}, -34.0f, "#8C9CC0", "#A89C84"},
            {RoomStyle::LivingRoom(), "FamilyRoom", 7.0f, 7.2f, 3.1f, "#F2DCD0", "#A67B58", "#FFF8F2", {"tex/floor/planks", "tex/floor/parquet"}, {"tex/walls/wallpaper_diamonds", "tex/walls/plaster"}, {"tex/ceiling/plaster"}, -30.0f, "#8084A4", "#A08A80"},
            {RoomStyle::Kitchen(), "Galley", 6.2f, 7.0f, 3.0f, "#FCE8D4", "#C9B59C", "#FFFFFF", {"tex/floor/checker", "tex/floor/tiles"}, {"tex/walls/subway_tiles", "tex/walls/plaster"}, {"tex/ceiling/plaster"}, -40.0f, "#8C8CA4", "#A49684"},
            {RoomStyle::Office(), "CallCentre", 7.6f, 7.6f, 3.2f, "#E0E8F4", "#5E6A78", "#F6F8FC", {"tex/floor/carpet"}, {"tex/walls/plaster"}, {"tex/ceiling/panels"}, 22.0f, "#7C8CAC", "#888C98"},
            {RoomStyle::Garage(), "Workshop", 7.2f, 7.0f, 3.2f, "#E6DCC8", "#A49C8C", "#EEE8DC", {"tex/floor/concrete"}, {"tex/walls/boards", "tex/walls/plaster"}, {"tex/ceiling/boards"}, -36.0f, "#8A8C90", "#8C8070"},
            {RoomStyle::Kitchen(), "Pizzeria", 7.0f, 7.0f, 3.1f, "#FBE4C8", "#D6C4AC", "#FFF8EE", {"tex/floor/checker", "tex/floor/tiles"}, {"tex/walls/subway_tiles", "tex/walls/plaster"}, {"tex/ceiling/boards"}, 28.0f, "#9A8C8C", "#A89478"},
            {RoomStyle::Office(), "Library", 7.4f, 7.4f, 3.4f, "#E6DCCB", "#7A5438", "#F6F0E6", {"tex/floor/parquet", "tex/floor/carpet"}, {"tex/walls/boards", "tex/walls/plaster"}, {"tex/ceiling/boards", "tex/ceiling/plaster"}, 34.0f, "#7C7A8C", "#8C7A64"},
            {RoomStyle::Kitchen(), "Laundry", 6.0f, 6.2f, 2.8f, "#E2ECF8", "#D2D8DE", "#FFFFFF", {"tex/floor/tiles", "tex/floor/concrete"}, {"tex/walls/subway_tiles", "tex/walls/plaster"}, {"tex/ceiling/plaster"}, -30.0f, "#8494B0", "#9498A0"},
            {RoomStyle::LivingRoom(), "GuestBedroom", 6.4f, 7.6f, 3.0f, "#E4EEE0", "#B88E64", "#FBFFF8", {"tex/floor/planks", "tex/floor/carpet"}, {"tex/walls/wallpaper_stripes", "tex/walls/plaster"}, {"tex/ceiling/plaster"}, 38.0f, "#7C94A0", "#A0927C"},
            {RoomStyle::Office(), "ArtClass", 7.2f, 7.2f, 3.3f, "#FFF4E4", "#C2A682", "#FFFFFF", {"tex/floor/planks_narrow", "tex/floor/tiles"}, {"tex/walls/plaster"}, {"tex/ceiling/panels"}, -24.0f, "#9490A8", "#A89C88"},
            {RoomStyle::Kitchen(), "Bakery", 6.8f, 6.8f, 3.1f, "#FFF0DC", "#CDB796", "#FFFFFF", {"tex/floor/tiles", "tex/floor/checker"}, {"tex/walls/subway_tiles"}, {"tex/ceiling/plaster", "tex/ceiling/boards"}, 36.0f, "#A09080", "#AC9C80"},
            {RoomStyle::Garage(), "Cellar", 6.8f, 6.8f, 2.8f, "#CFC6B8", "#8C8478", "#D8D0C4", {"tex/floor/concrete", "tex/ground/paving"}, {"tex/walls/plaster", "tex/walls/boards"}, {"tex/ceiling/boards"}, 50.0f, "#6C6C78", "#7C7060"},
            {RoomStyle::LivingRoom(), "HotelRoom", 6.8f, 7.8f, 3.0f, "#EDE3D6", "#8A6A8C", "#FFFBF5", {"tex/floor/carpet", "tex/floor/parquet"}, {"tex/walls/wallpaper_diamonds", "tex/walls/wallpaper_stripes"}, {"tex/ceiling/plaster"}, -42.0f, "#8A80A0", "#9C8A90"},
            {RoomStyle::LivingRoom(), "Pub", 7.2f, 7.0f, 3.0f, "#D9C4A4", "#6E4A2E", "#E8D8C0", {"tex/floor/planks", "tex/floor/parquet"}, {"tex/walls/boards", "tex/walls/wallpaper_diamonds"}, {"tex/ceiling/boards"}, 30.0f, "#7A6E6A", "#806A54"},
            {RoomStyle::LivingRoom(), "Boutique", 6.8f, 6.8f, 3.3f, "#F8E0EC", "#E0CFC0", "#FFFAFD", {"tex/floor/parquet", "tex/floor/tiles"}, {"tex/walls/wallpaper_dots", "tex/walls/plaster"}, {"tex/ceiling/plaster"}, -28.0f, "#9C8CB0", "#B09C9C"},
            {RoomStyle::LivingRoom(), "MusicRoom", 7.0f, 7.0f, 3.2f, "#E0E4F4", "#9C6B44", "#F8FAFF", {"tex/floor/parquet", "tex/floor/planks"}, {"tex/walls/boards", "tex/walls/wallpaper_stripes"}, {"tex/ceiling/plaster"}, 40.0f, "#7C84A8", "#9A8874"},
            {RoomStyle::Office(), "Staffroom", 6.8f, 6.8f, 3.1f, "#EEF0DC", "#8A8E72", "#FAFBF2", {"tex/floor/carpet", "tex/floor/tiles"}, {"tex/walls/plaster"}, {"tex/ceiling/panels"}, -32.0f, "#8A94A0", "#908C78"},
            {RoomStyle::Garage(), "Warehouse", 7.8f, 7.6f, 3.6f, "#D6D8D0", "#9A9C98", "#E6E8E2", {"tex/floor/concrete"}, {"tex/walls/boards", "tex/walls/plaster"}, {"tex/ceiling/boards", "tex/ceiling/panels"}, 20.0f, "#7E8A98", "#848478"},
            {RoomStyle::Garden(), "Patio", 7.6f, 7.0f, 1.1f, "#FFFFFF", "#C9C0B0", "#9ED8F5", {"tex/ground/paving", "tex/ground/gravel"}, {}, {}, -34.0f, "#86A8C8", "#6E7A58"},
            {RoomStyle::Garden(), "Greenhouse", 7.6f, 7.0f, 1.1f, "#FFFFFF", "#A9C98C", "#9ED8F5", {"tex/ground/grass", "tex/ground/gravel"}, {}, {}, 40.0f, "#8CB0C4", "#6E8058"},
            {RoomStyle::Garden(), "Backyard", 6.6f, 6.4f, 1.1f, "#FFFFFF", "#9CC47C", "#9ED8F5", {"tex/ground/grass"}, {}, {}, -24.0f, "#86A8C8", "#6E7A58"},
            {RoomStyle::Kitchen(), "SmallBath", 6.4f, 6.8f, 2.8f, "#F2E4EE", "#E4DCD8", "#FFFFFF", {"tex/floor/tiles", "tex/floor/checker"}, {"tex/walls/subway_tiles"}, {"tex/ceiling/plaster"}, -36.0f, "#9490AC", "#A49CA0"},
            {RoomStyle::LivingRoom(), "Loft", 6.4f, 7.4f, 2.8f, "#E8E2DA", "#8E7660", "#F4F0EA", {"tex/floor/planks_narrow", "tex/floor/concrete"}, {"tex/walls/plaster", "tex/walls/boards"}, {"tex/ceiling/boards"}, 32.0f, "#8088A0", "#948676"},
            {RoomStyle::LivingRoom(), "Nursery", 6.0f, 7.4f, 2.9f, "#E4F4EC", "#E8D4B4", "#FFFFFF", {"tex/floor/carpet", "tex/floor/planks_narrow"}, {"tex/walls/wallpaper_dots"}, {"tex/ceiling/plaster"}, -38.0f, "#90A4B8", "#A8A08C"},
            {RoomStyle::Kitchen(), "Snackbar", 6.6f, 6.8f, 2.9f, "#FFF4C8", "#DCCBB4", "#FFFFFF", {"tex/floor/checker"}, {"tex/walls/subway_tiles", "tex/walls/plaster"}, {"tex/ceiling/panels"}, 30.0f, "#A0988C", "#A89880"},
            {RoomStyle::Office(), "Mailroom", 6.4f, 6.4f, 3.0f, "#E8E4DC", "#7C746A", "#F8F6F2", {"tex/floor/tiles", "tex/floor/carpet"}, {"tex/walls/plaster"}, {"tex/ceiling/panels"}, -26.0f, "#848C9C", "#8E887C"},
            {RoomStyle::Garage(), "Shed", 6.2f, 6.2f, 2.9f, "#D8C8AC", "#8E8272", "#E0D4BC", {"tex/floor/concrete", "tex/floor/planks"}, {"tex/walls/boards"}, {"tex/ceiling/boards"}, 44.0f, "#7E8288", "#867860"},
            {RoomStyle::Garage(), "Storeroom", 6.4f, 6.4f, 3.0f, "#DCD8CC", "#9C968A", "#E8E4DA", {"tex/floor/concrete", "tex/floor/tiles"}, {"tex/walls/plaster"}, {"tex/ceiling/panels"}, -30.0f, "#7C8490", "#888070"},
            {RoomStyle::Kitchen(), "Toyshop", 7.2f, 7.0f, 3.2f, "#E8E4FF", "#E4D6C0", "#FFFFFF", {"tex/floor/checker", "tex/floor/parquet"}, {"tex/walls/wallpaper_dots", "tex/walls/plaster"}, {"tex/ceiling/plaster"}, 26.0f, "#9C94C0", "#ACA088"},
            {RoomStyle::Kitchen(), "Pantry", 7.4f, 7.2f, 3.0f, "#F4EAD8", "#B89A78", "#FFFAF2", {"tex/floor/tiles", "tex/floor/planks"}, {"tex/walls/plaster", "tex/walls/boards"}, {"tex/ceiling/boards"}, -36.0f, "#94908C", "#A08E74"},
        };
        std::vector<RoomStyle> rooms;
        // The results own copies of their strings and lists, so the table can be discarded when
        // the lambda returns. Growing the vector may move rooms, which is harmless because no
        // address has been handed out yet.
        for (const Variant& v : variants) rooms.push_back(Make(v));
        return rooms;
    }();
    return all;
}
