/*
 * Lays out the hand-made levels and joins them with the themed ones into the one ordered list the
 * rest of the content code reads. Each level function fills a LevelPlan: Group() opens a group
 * that the following pieces join, Floor() and On() return a number for the piece placed, and later
 * On(), Row(), SeatedOn() and LyingOn() calls use that number to put something on it. A piece must
 * therefore be placed before anything that rests on it. LevelLayouts::All() runs the level
 * functions once, sorts the long and bonus levels by their name lists and keeps the result.
 */
#include "content/src/levels/LevelLayouts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/src/levels/ThemedLevels.h"
#include "content/src/rooms/RoomStyle.h"

namespace {

using Kinds = std::vector<std::string>;
// Short names for the breakable types handed to Group(). The kRoom here is such a type and has
// nothing to do with the layer number ContentLayers::kRoom.
constexpr BreakableTypes kFurniture = BreakableTypes::Furniture;
constexpr BreakableTypes kSmall = BreakableTypes::SmallObject;
constexpr BreakableTypes kOutside = BreakableTypes::Outside;
constexpr BreakableTypes kRoom = BreakableTypes::Room;

// A table (important) with two chairs behind it and two in front (the two behind important),
// in its own furniture group, and a row of things on the table in a small-object group.
int DiningSet(LevelPlan& p, const std::string& name, float x, float z, const Kinds& onTable,
              bool chairsInFront = true) {
    // The two groups follow each other: the table and chairs join this one, and the things on the
    // table join the one opened below. The order of the calls decides which group a piece belongs
    // to.
    p.Group(name, kFurniture);
    int table = p.Floor("Table", x, z, 0.0f, true);
    // Yaw 0 faces towards smaller z, so a chair behind the table (larger z) needs no turn to face
    // it, while one in front needs 180 degrees. For a table at (1.85, 2.2) the back chairs stand
    // at (1.5, 2.95) and (2.2, 2.95).
    p.Floor("Chair", x - 0.35f, z + 0.75f, 0.0f, true);
    p.Floor("Chair", x + 0.35f, z + 0.75f, 0.0f, true);
    if (chairsInFront) {
        p.Floor("Chair", x - 0.35f, z - 0.75f, 180.0f);
        p.Floor("Chair", x + 0.35f, z - 0.75f, 180.0f);
    }
    // This group is still open when the function returns, so a caller must open its own before
    // placing anything that does not belong with the tableware. The name is joined without a
    // space: "Dining" gives "DiningTable".
    p.Group(name + "Table", kSmall);
    p.Row(table, onTable);
    return table;
}

// Crates stacked on the floor (each a little turned), something on top of the stack.
void CrateStack(LevelPlan& p, float x, float z, int count, float yaw, const std::string& onTop) {
    // The stack joins whatever group the caller has open. The bottom crate is placed before the
    // loop, so a count of 1 or less still gives one crate.
    int crate = p.Floor("Crate", x, z, yaw);
    // crate moves up to the newest crate each time, so the next one stands on it and onTop ends up
    // on the last. With count 3 and yaw 6 the crates get yaws of 6, -4 and 4 degrees; only the
    // bottom one uses the yaw passed in.
    for (int i = 1; i < count; ++i)
        crate = p.On(crate, "Crate", 0.0f, 0.0f, (i % 2 == 0 ? 1.0f : -1.0f) * 4.0f);
    if (!onTop.empty()) p.On(crate, onTop, 0.0f, 0.0f, 20.0f);
}

// Three bottles standing close together.
void Bottles(LevelPlan& p, float x, float z) {
    // A small triangle: two bottles 0.15 m apart and the third 0.15 m behind the middle of them,
    // about 0.17 m from each. Like the crate stacks, they join the group that is open.
    p.Floor("Bottle", x, z);
    p.Floor("Bottle", x + 0.15f, z);
    p.Floor("Bottle", x + 0.075f, z + 0.15f);
}

// The first room a player meets: each group hangs on one or two easy pieces (the TV, a vase,
// the coffee table, a stool), so a good hit brings a whole corner down and the level clears in
// a few throws.
LevelPlan LivingRoom1() {
    // The name is used in more than one place: it becomes the scene file's name and the entry in
    // the level design, and kLongOrder finds the level by it. After a rename here without one
    // there, the level drops behind all the listed ones.
    LevelPlan p("LivingRoom_1", RoomStyle::LivingRoom(), LevelKind::Long, 35.0f);
    p.Group("Media", kFurniture);
    int cabinet = p.Floor("Cabinet", -1.0f, 6.7f);
    p.On(cabinet, "TV", 0.0f, 0.0f, 0.0f, true);
    int shelf = p.Floor("Bookshelf", -2.7f, 6.8f);
    p.Floor("Lamp", 2.55f, 6.55f);
    // A thing need not share a group with what it stands on. The vase and clock join this
    // small-object group although the bookshelf under them belongs to "Media", because On() takes
    // only the piece's number from there.
    p.Group("Shelf", kSmall);
    p.On(shelf, "Vase", -0.2f, 0.0f, 0.0f, true);
    p.On(shelf, "Clock", 0.2f, 0.0f);
    // The TV stands at the cabinet's centre, so the bottles go 0.615 m to either side of it.
    // Explicit offsets are used instead of Row() because the TV is already in place and belongs to
    // another group.
    p.On(cabinet, "Bottle", -0.615f, 0.0f);
    p.On(cabinet, "Bottle", 0.615f, 0.0f);
    p.Floor("Plant", 0.25f, 6.75f);
    p.Group("Lounge", kFurniture);
    int sofa = p.Floor("Sofa", 0.95f, 5.0f);
    int coffee = p.Floor("CoffeeTable", 0.95f, 3.85f, 0.0f, true);
    p.Floor("Armchair", -1.55f, 4.55f, -25.0f);
    p.Floor("Armchair", 2.45f, 3.85f, 40.0f);
    p.Group("Cushions", kSmall);
    p.Row(coffee, {"Cup", "FruitBowl", "Cup"});
    p.On(sofa, "Cup", -0.5f, 0.05f, 30.0f);
    p.On(sofa, "Clock", 0.5f, 0.05f, -20.0f);
    p.Floor("Bin", 2.25f, 5.2f);
    DiningSet(p, "Dining", 1.85f, 2.2f, {"Bottle", "PlateStack", "Cup", "Urn", "Bottle"}, false);
    // Needed here because DiningSet() leaves its table group open; without it the crates, bins and
    // stools below would count as tableware of the dining set.
    p.Group("Clutter", kRoom);
    CrateStack(p, -1.25f, 3.0f, 2, 10.0f, "Vase");
    p.Floor("Barrel", -0.35f, 2.6f);
    Bottles(p, -2.35f, 3.3f);
    p.Floor("Bin", -2.85f, 4.1f);
    int stool = p.Floor("Stool", 0.45f, 2.85f, 0.0f, true);
    p.On(stool, "PlateStack", 0.0f, 0.0f);
    int stool2 = p.Floor("Stool", -0.55f, 3.55f);
    p.On(stool2, "Cup", 0.0f, 0.0f, 60.0f);
    p.Floor("Plant", -2.85f, 5.5f);
    CrateStack(p, -2.45f, 2.25f, 2, -12.0f, "");
    p.SeatedOn(sofa, -0.05f);
    p.Person(Character::Actions::LookingAround, 1.85f, 6.15f, 200.0f);
    return p;
}

LevelPlan LivingRoom2() {
    LevelPlan p("LivingRoom_2", RoomStyle::Lounge(), LevelKind::Long, 68.0f);
    p.Group("Sofas", kFurniture);
    // A piece at yaw a faces along (-sin a, -cos a). At -90 degrees that is (1, 0), so this sofa
    // by the left side looks right into the room, and its partner at 90 degrees looks left. The
    // same signs serve for other pieces along the side walls: -90 on the left, 90 on the right.
    int left = p.Floor("Sofa", -3.1f, 5.0f, -90.0f, true);
    int right = p.Floor("Sofa", 3.1f, 5.0f, 90.0f, true);
    int coffee = p.Floor("CoffeeTable", 0.0f, 5.0f, 90.0f, true);
    p.Floor("Armchair", 0.3f, 6.2f);
    p.Group("Snacks", kSmall);
    p.On(left, "Cup", 0.3f, 0.05f, 20.0f);
    p.On(right, "Cup", -0.4f, 0.05f, -40.0f);
    p.Row(coffee, {"Vase", "Cup", "PlateStack"});
    p.Group("Back Wall", kFurniture);
    int wardrobe = p.Floor("Wardrobe", -2.9f, 7.25f, 0.0f, true);
    p.On(wardrobe, "Crate", 0.0f, 0.0f);
    int cabinet = p.Floor("Cabinet", -0.6f, 7.2f, 0.0f, true);
    p.On(cabinet, "TV", 0.0f, 0.0f, 0.0f, true);
    // No new group is opened for the things on the back wall's furniture, so the crate, bottles,
    // clock and vase belong to the furniture group here, unlike the snacks above.
    p.On(cabinet, "Bottle", -0.615f, 0.0f);
    p.On(cabinet, "Bottle", 0.615f, 0.0f);
    int shelf = p.Floor("Bookshelf", 3.0f, 7.4f, 0.0f);
    p.Row(shelf, {"Clock", "Vase"});
    p.Floor("Plant", 1.3f, 7.3f);
    p.Floor("Lamp", -1.85f, 7.15f);
    p.Group("Fireworks Stash", kRoom);
    p.Floor("ExplosiveBarrel", -1.2f, 6.3f);
    p.Floor("ExplosiveBarrel", 1.9f, 6.5f);
    // Without the front chairs, only two chairs are added, at (-0.35, 3.75) and (0.35, 3.75),
    // between the dining table and the coffee table at z 5.0.
    DiningSet(p, "Dining", 0.0f, 3.0f, {"Bottle", "Cup", "PlateStack", "Vase"}, false);
    p.Group("Clutter", kRoom);
    int barrel = p.Floor("Barrel", -2.3f, 2.5f);
    p.On(barrel, "Bottle", 0.0f, 0.0f);
    p.Floor("Barrel", -1.7f, 2.1f, 30.0f);
    CrateStack(p, 2.5f, 2.6f, 2, 8.0f, "Plant");
    Bottles(p, 1.3f, 2.0f);
    p.Floor("Bin", -3.2f, 3.0f);
    int s1 = p.Floor("Stool", -1.05f, 4.15f);
    p.On(s1, "PlateStack", 0.0f, 0.0f);
    int s2 = p.Floor("Stool", 1.05f, 4.15f);
    p.On(s2, "Vase", 0.0f, 0.0f);
    p.SeatedOn(left, -0.3f);
    p.Person(Character::Actions::SillyDancing, 1.75f, 5.45f, 200.0f);
    return p;
}

LevelPlan Kitchen1() {
    LevelPlan p("Kitchen_1", RoomStyle::Kitchen(), LevelKind::Long, 48.0f);
    p.Group("Counter", kFurniture);
    int fridge = p.Floor("Fridge", -2.55f, 6.22f, 0.0f, true);
    int leftCounter = p.Floor("Cabinet", -1.35f, 6.33f, 0.0f, true);
    int rightCounter = p.Floor("Cabinet", 1.35f, 6.33f);
    p.Floor("Bin", 0.0f, 6.4f);
    p.Group("Appliances", kSmall);
    // The microwave is placed with On() because it is marked important, and the Row() calls here
    // pass names only. The plates at 0.38 take the other half of the counter top.
    p.On(leftCounter, "Microwave", -0.35f, 0.0f, 0.0f, true);
    p.On(leftCounter, "PlateStack", 0.38f, 0.0f);
    p.Row(rightCounter, {"Bottle", "Bottle", "Cup", "Vase", "Cup"});
    p.On(fridge, "Plant", 0.0f, 0.0f);
    // Here all four chairs are wanted: the back pair stands at z 4.35 and the front pair at z
    // 2.85, at x -0.35 and 0.35. Only the back pair is important.
    DiningSet(p, "Breakfast", 0.0f, 3.6f, {"PlateStack", "Cup", "FruitBowl", "Cup"});
    p.Group("Pantry", kSmall);
    CrateStack(p, 2.5f, 3.2f, 2, 6.0f, "Bottle");
    int barrel = p.Floor("Barrel", 2.55f, 4.2f, 0.0f, true);
    p.On(barrel, "Bottle", 0.0f, 0.0f);
    p.Floor("Barrel", 2.55f, 4.8f);
    Bottles(p, 1.55f, 2.35f);
    p.Group("Side Counter", kFurniture);
    int side = p.Floor("Cabinet", -2.74f, 3.6f, -90.0f, true);
    // The dishes stay in the furniture group "Side Counter", since no small-object group is opened
    // between the cabinet and its row.
    p.Row(side, {"Cup", "PlateStack", "Bottle", "Bottle"});
    p.Group("Stools", kSmall);
    int s1 = p.Floor("Stool", -1.55f, 2.4f);
    p.On(s1, "Cup", 0.0f, 0.0f, 90.0f);
    int s2 = p.Floor("Stool", 1.25f, 5.0f);
    p.On(s2, "Vase", 0.0f, 0.0f);
    p.Floor("Bin", -2.6f, 5.05f);
    p.Floor("Plant", 2.6f, 6.3f);
    p.Person(Character::Actions::LookingAround, -0.4f, 5.3f, 200.0f);
    return p;
}

LevelPlan Kitchen2() {
    LevelPlan p("Kitchen_2", RoomStyle::Diner(), LevelKind::Long, 70.0f);
    p.Group("Feast", kFurniture);
    // Two tables side by side, their centres 1.32 m apart, serve as one long table. They are
    // placed by hand, not with DiningSet(), so that both tables and the four chairs share a single
    // group. The chairs keep the usual 0.75 m behind the table, at z 4.85, and only the outer two
    // are important.
    int t1 = p.Floor("Table", -0.66f, 4.1f, 0.0f, true);
    int t2 = p.Floor("Table", 0.66f, 4.1f, 0.0f, true);
    p.Floor("Chair", -0.95f, 4.85f, 0.0f, true);
    p.Floor("Chair", -0.35f, 4.85f);
    p.Floor("Chair", 0.35f, 4.85f);
    p.Floor("Chair", 0.95f, 4.85f, 0.0f, true);
    p.Group("Dishes", kSmall);
    p.Row(t1, {"PlateStack", "Bottle", "FruitBowl"});
    p.Row(t2, {"Cup", "PlateStack", "Bottle", "Bottle", "Cup"});
    p.Group("Counter", kFurniture);
    int fridge = p.Floor("Fridge", 2.95f, 6.62f, 0.0f, true);
    p.On(fridge, "Crate", 0.0f, 0.0f);
    int c1 = p.Floor("Cabinet", -1.35f, 6.73f, 0.0f, true);
    int c2 = p.Floor("Cabinet", 1.2f, 6.73f);
    p.Floor("Bin", -0.1f, 6.8f);
    p.Group("Counter Top", kSmall);
    p.Row(c1, {"Bottle", "Vase", "PlateStack", "Cup"});
    p.On(c2, "Microwave", -0.3f, 0.0f, 0.0f, true);
    p.On(c2, "Cup", 0.4f, 0.0f, 200.0f);
    p.Group("Side Counters", kFurniture);
    int s1 = p.Floor("Cabinet", -3.14f, 3.0f, -90.0f, true);
    int s2 = p.Floor("Cabinet", -3.14f, 4.5f, -90.0f);
    p.Row(s1, {"Cup", "Bottle", "PlateStack", "Bottle"});
    p.Row(s2, {"Vase", "Cup", "Cup", "Bottle"});
    p.Group("Gas Bottles", kRoom);
    // The two drums stand at opposite corners of the room, about 5.6 m apart.
    p.Floor("ExplosiveBarrel", 2.1f, 2.4f);
    p.Floor("ExplosiveBarrel", -2.2f, 6.0f);
    p.Group("Pantry", kSmall);
    p.Floor("Barrel", 2.95f, 3.4f, 0.0f, true);
    p.Floor("Barrel", 2.95f, 4.0f);
    CrateStack(p, 2.9f, 5.0f, 2, 4.0f, "Plant");
    int st1 = p.Floor("Stool", -1.3f, 2.4f);
    p.On(st1, "Cup", 0.0f, 0.0f, 45.0f);
    int st2 = p.Floor("Stool", 1.4f, 2.5f);
    p.On(st2, "Bottle", 0.0f, 0.0f);
    p.Floor("Bin", -0.2f, 2.2f);
    return p;
}

// A desk with its chair pulled up in front and things on the desk.
void Workstation(LevelPlan& p, const std::string& name, float x, float z, float yaw,
                 const Kinds& onDesk, bool important) {
    // Works like DiningSet(): the desk and chair go into the named group, the things on the desk
    // into a second one, here joined with a space ("Desk A" gives "Desk A Desk"). That second
    // group stays open for the caller to close by opening another.
    p.Group(name, kFurniture);
    int desk = p.Floor("Desk", x, z, yaw, important);
    // The chair stands 0.75 m in front of the desk, facing it.
    float rad = yaw * 3.14159265f / 180.0f;
    // The offset follows the way the desk faces. A desk at (-1.6, 6.3) with yaw 0 gets its chair
    // at (-1.6, 5.55), turned 180 degrees. One on the left wall at (-3.53, 3.2) with yaw -90 has a
    // sine of -1 and a cosine of 0, so its chair stands at (-2.78, 3.2), turned 90 degrees.
    p.Floor("OfficeChair", x - std::sin(rad) * 0.75f, z - std::cos(rad) * 0.75f, yaw + 180.0f,
            important);
    p.Group(name + " Desk", kSmall);
    p.Row(desk, onDesk);
}

LevelPlan Office1() {
    LevelPlan p("Office_1", RoomStyle::Office(), LevelKind::Long, 55.0f);
    // The four desks form a grid at x -1.6 and 1.6. With the chairs 0.75 m in front, the back row
    // takes up z 6.3 down to 5.55 and the front row z 4.1 down to 3.35. Only the back row is
    // important.
    Workstation(p, "Desk A", -1.6f, 6.3f, 0.0f, {"Clock", "Monitor", "Cup"}, true);
    Workstation(p, "Desk B", 1.6f, 6.3f, 0.0f, {"Cup", "Monitor", "Bottle"}, true);
    Workstation(p, "Desk C", -1.6f, 4.1f, 0.0f, {"Bottle", "Monitor", "Cup"}, false);
    Workstation(p, "Desk D", 1.6f, 4.1f, 0.0f, {"Cup", "Monitor", "Clock"}, false);
    p.Group("Storage", kFurniture);
    int shelf = p.Floor("Bookshelf", -3.33f, 6.4f, -90.0f, true);
    p.Row(shelf, {"Vase", "Clock"});
    int cabinet = p.Floor("Cabinet", 3.24f, 5.6f, 90.0f, true);
    p.Row(cabinet, {"Bottle", "Bottle", "Cup", "Plant"});
    p.Group("Plants", kRoom);
    p.Floor("Plant", -3.1f, 2.3f);
    p.Floor("Plant", 3.1f, 2.7f);
    p.Floor("Plant", 0.0f, 6.95f);
    p.Floor("Bin", -0.6f, 6.5f);
    p.Floor("Bin", -3.1f, 3.6f);
    p.Floor("Lamp", -3.1f, 5.0f);
    p.Group("Moving Boxes", kSmall);
    CrateStack(p, -2.5f, 2.6f, 2, 6.0f, "Plant");
    p.Floor("Crate", 2.45f, 3.1f, -15.0f);
    p.Floor("OfficeChair", 0.85f, 2.3f, 200.0f);
    p.Group("Printer", kFurniture);
    int printer = p.Floor("Cabinet", 0.0f, 5.0f, 90.0f, true);
    p.Row(printer, {"Microwave", "Cup", "Plant"});
    // These bottles, the bin and the stool stand at the front of the room but still belong to the
    // "Printer" group, which is the last one opened. Moving them above that Group() call would
    // change their group.
    Bottles(p, -1.0f, 2.3f);
    p.Floor("Bin", 1.4f, 2.4f);
    int stool = p.Floor("Stool", 0.0f, 2.1f);
    p.On(stool, "Cup", 0.0f, 0.0f, 30.0f);
    // Midway between the chairs of the two front desks, which stand at (-1.6, 3.35) and (1.6,
    // 3.35), so there is about 1.6 m on either side.
    p.Person(Character::Actions::Breakdancing, 0.0f, 3.5f, 180.0f);
    return p;
}

LevelPlan Office2() {
    LevelPlan p("Office_2", RoomStyle::OpenOffice(), LevelKind::Long, 80.0f);
    p.Group("Meeting", kFurniture);
    int t1 = p.Floor("Table", -0.66f, 4.5f, 0.0f, true);
    int t2 = p.Floor("Table", 0.66f, 4.5f, 0.0f, true);
    // The three chairs stand only behind the joined tables, at z 5.25, which is the tables' 4.5
    // plus 0.75.
    p.Floor("OfficeChair", -0.9f, 5.25f, 0.0f, true);
    p.Floor("OfficeChair", 0.0f, 5.25f);
    p.Floor("OfficeChair", 0.9f, 5.25f);
    p.Group("Meeting Table", kSmall);
    p.Row(t1, {"Monitor", "Cup", "Bottle"});
    p.Row(t2, {"Cup", "PlateStack", "Plant"});
    // Both desks stand against the left wall and face into the room, so their chairs come out at x
    // -2.78 with yaw 90. They are 1.6 m apart along the wall.
    Workstation(p, "Wall Desk A", -3.53f, 3.2f, -90.0f, {"Monitor", "Cup"}, true);
    Workstation(p, "Wall Desk B", -3.53f, 4.8f, -90.0f, {"Cup", "Monitor"}, false);
    p.Group("Shelves", kFurniture);
    int b1 = p.Floor("Bookshelf", 3.73f, 3.2f, 90.0f, true);
    int b2 = p.Floor("Bookshelf", 3.73f, 4.2f, 90.0f);
    p.Row(b1, {"Vase", "Bottle"});
    p.Row(b2, {"Clock", "Bottle"});
    p.Group("Kitchenette", kFurniture);
    int counter = p.Floor("Cabinet", 0.0f, 7.52f, 0.0f, true);
    // As with the shelves above, the things on the counter and the fridge belong to the furniture
    // group itself.
    p.Row(counter, {"Microwave", "Cup", "Cup", "Clock"});
    int fridge = p.Floor("Fridge", 3.3f, 7.35f);
    p.On(fridge, "Plant", 0.0f, 0.0f);
    p.Group("Server Room Batteries", kRoom);
    p.Floor("ExplosiveBarrel", -1.6f, 6.4f);
    p.Floor("ExplosiveBarrel", 1.6f, 6.3f);
    p.Group("Decor", kRoom);
    p.Floor("Plant", -1.3f, 7.5f);
    p.Floor("Plant", 1.3f, 7.5f);
    p.Floor("Lamp", -3.3f, 7.3f);
    CrateStack(p, -1.8f, 2.4f, 2, 8.0f, "Bottle");
    p.Floor("Crate", -1.15f, 2.0f, 20.0f);
    p.Floor("OfficeChair", 1.5f, 2.6f, 150.0f);
    p.Floor("Bin", 0.6f, 2.3f);
    Bottles(p, 2.6f, 3.3f);
    return p;
}

// A garage packed with fuel: two clusters of explosive drums, each a chain that clears its half
// of the room, among a workbench, shelves and crates.
LevelPlan Garage1() {
    LevelPlan p("Garage_1", RoomStyle::Garage(), LevelKind::Long, 85.0f);
    p.Group("Workbench", kFurniture);
    int bench = p.Floor("Desk", 2.4f, 6.75f, 0.0f, true);
    p.Row(bench, {"Clock", "Bottle", "Bottle", "Cup"});
    int cabinet = p.Floor("Cabinet", -2.9f, 6.9f, 0.0f, true);
    p.On(cabinet, "TV", 0.0f, 0.0f);
    p.On(cabinet, "Bottle", -0.615f, 0.0f);
    p.On(cabinet, "Bottle", 0.615f, 0.0f);
    p.Floor("Lamp", 3.3f, 6.05f);
    p.Group("Shelving", kFurniture);
    int b1 = p.Floor("Bookshelf", 3.54f, 5.3f, 90.0f, true);
    int b2 = p.Floor("Bookshelf", 3.54f, 4.3f, 90.0f);
    p.Row(b1, {"Bottle", "Vase"});
    p.Row(b2, {"Clock", "Bottle"});
    int fridge = p.Floor("Fridge", -3.3f, 5.9f);
    p.On(fridge, "Crate", 0.0f, 0.0f);
    p.Floor("Armchair", -2.2f, 5.7f, 20.0f);
    p.Group("Fuel", kRoom);
    // Two clusters of three drums out of each other's reach.
    p.Floor("ExplosiveBarrel", -1.7f, 6.6f, 0.0f, true);
    // Within this cluster the drums are 0.5 to 0.7 m apart, close enough to pass the chain on. The
    // nearest pair across the two clusters, (-1.2, 6.1) and (2.2, 3.0), is about 4.6 m apart. Keep
    // that distance when moving a drum, or one hit could set off both chains.
    p.Floor("ExplosiveBarrel", -1.15f, 6.6f);
    p.Floor("ExplosiveBarrel", -1.2f, 6.1f);
    p.Floor("Barrel", -0.5f, 6.6f, 0.0f, true);
    p.Floor("Barrel", 0.05f, 6.6f);
    // A group of their own: the fuel group's cascade must not reach them.
    p.Group("Gas Bottles", kRoom);
    p.Floor("ExplosiveBarrel", 2.2f, 3.0f, 0.0f, true);
    p.Floor("ExplosiveBarrel", 1.9f, 2.5f);
    p.Floor("ExplosiveBarrel", 2.7f, 2.5f);
    p.Group("Work Table", kFurniture);
    int table = p.Floor("Table", 0.6f, 4.3f, 0.0f, true);
    // The stools belong to the furniture group with the table, but what stands on them is placed
    // after "Tools" is opened and so counts as small objects. Their numbers are kept for that.
    int st1 = p.Floor("Stool", 0.2f, 5.05f);
    int st2 = p.Floor("Stool", 0.95f, 5.05f);
    p.Group("Tools", kSmall);
    p.Row(table, {"Bottle", "PlateStack", "Cup", "Bottle"});
    p.On(st1, "Cup", 0.0f, 0.0f, 60.0f);
    p.On(st2, "Bottle", 0.0f, 0.0f);
    p.Group("Boxes", kSmall);
    CrateStack(p, -3.2f, 4.7f, 2, 6.0f, "");
    CrateStack(p, -2.55f, 4.5f, 2, -8.0f, "Vase");
    CrateStack(p, 2.6f, 4.3f, 2, 5.0f, "Plant");
    int crate = p.Floor("Crate", -1.0f, 2.2f, 20.0f);
    p.On(crate, "Cup", 0.0f, 0.0f);
    p.Group("Junk", kRoom);
    p.Floor("Bin", -2.9f, 2.5f);
    p.Floor("Bin", -0.35f, 3.1f, 0.0f, true);
    Bottles(p, -2.2f, 3.0f);
    p.Floor("OfficeChair", 0.6f, 2.6f, 160.0f);
    int drum = p.Floor("Barrel", 1.4f, 2.4f);
    p.On(drum, "Bottle", 0.0f, 0.0f);
    int stool = p.Floor("Stool", -1.8f, 2.2f);
    p.On(stool, "PlateStack", 0.0f, 0.0f);
    int planter = p.Floor("Barrel", -2.9f, 3.4f);
    p.On(planter, "Plant", 0.0f, 0.0f);
    // Two mechanics by the gas bottles at the front: that chain throws them across the
    // garage (the fuel drums' chain at the back does not reach them).
    p.Person(Character::Actions::LookingAround, 1.55f, 3.55f, 200.0f);
    // Both people stand within about 0.9 m of the gas drum at (2.2, 3.0). The nearest fuel drum is
    // about 3.7 m from the first of them, which keeps the back chain away.
    p.Person(Character::Actions::LookingAround, 3.0f, 3.45f, 160.0f);
    return p;
}

// A bedroom: the bed head to the back wall between the wardrobe and a bookshelf, the dresser
// along the right wall, an armchair and a coffee table in the middle, a desk by the wall and
// moving boxes by the door. Someone sleeps in the bed; someone else stands looking around.
LevelPlan Bedroom1() {
    LevelPlan p("Bedroom_1", RoomStyle::Bedroom(), LevelKind::Long, 66.0f);
    p.Group("Wardrobe", kFurniture);
    int wardrobe = p.Floor("Wardrobe", -2.4f, 6.05f, 0.0f, true);
    p.On(wardrobe, "Crate", 0.0f, 0.0f);
    int shelf = p.Floor("Bookshelf", 2.55f, 6.2f);
    p.Floor("Lamp", 1.05f, 6.05f);
    p.Floor("Plant", 1.7f, 6.1f);
    int dresser = p.Floor("Cabinet", 2.81f, 4.95f, -90.0f, true);
    p.Group("Bed", kFurniture);
    int bed = p.Floor("Bed", -0.3f, 5.34f, 0.0f, true);
    // The two stools flank the bed head at z 6.1, one on each side of the bed's x of -0.3. Their
    // numbers are kept because the clock and the cup are placed later, in the "Dresser" group.
    int nightstand = p.Floor("Stool", -1.25f, 6.1f);
    int nightstand2 = p.Floor("Stool", 0.48f, 6.1f);
    p.Floor("Bin", -1.3f, 5.3f);
    p.Group("Dresser", kSmall);
    p.Row(dresser, {"Vase", "Clock", "PlateStack", "Bottle"});
    p.Row(shelf, {"Vase", "Cup"});
    p.On(nightstand, "Clock", 0.0f, 0.0f, 20.0f);
    p.On(nightstand2, "Cup", 0.0f, 0.0f, -30.0f);
    p.Group("Reading Corner", kFurniture);
    p.Floor("Armchair", -2.3f, 4.4f, -30.0f, true);
    int coffee = p.Floor("CoffeeTable", 0.7f, 3.5f);
    p.Group("Cushions", kSmall);
    p.Row(coffee, {"Cup", "FruitBowl"});
    p.Group("Desk", kFurniture);
    int desk = p.Floor("Desk", 2.75f, 3.1f, 90.0f, true);
    // Placed by hand with the same rule as Workstation(): a desk at x 2.75 with yaw 90 faces left,
    // so the chair stands 0.75 m that way, at x 2.0, and turns to -90 (90 plus 180 degrees). This
    // one is a plain chair and is not important, although the desk is.
    p.Floor("Chair", 2.0f, 3.1f, -90.0f);
    p.Row(desk, {"Monitor", "Cup"});
    p.Group("Moving Boxes", kRoom);
    CrateStack(p, -2.4f, 2.5f, 2, 8.0f, "Bottle");
    p.Floor("Crate", -1.7f, 2.1f, 15.0f);
    int s1 = p.Floor("Stool", -1.0f, 1.5f);
    p.On(s1, "Cup", 0.0f, 0.0f);
    int s2 = p.Floor("Stool", 0.0f, 1.4f);
    p.On(s2, "Vase", 0.0f, 0.0f);
    p.Floor("Bin", 1.6f, 2.4f);
    int hamper = p.Floor("Barrel", 2.55f, 1.7f);
    p.On(hamper, "Plant", 0.0f, 0.0f);
    Bottles(p, 0.3f, 2.1f);
    p.Floor("Urn", -2.8f, 3.4f);
    // Uses the number kept from the "Bed" group, so the bed has to be placed before this call.
    p.LyingOn(bed);
    p.Person(Character::Actions::LookingAround, 1.15f, 4.6f, 200.0f);
    return p;
}

LevelPlan ShortLivingRoom() {
    LevelPlan p("Short_LivingRoom", RoomStyle::Studio(), LevelKind::Short, 65.0f);
    p.Group("Lounge", kFurniture);
    int sofa = p.Floor("Sofa", 0.3f, 5.7f, 0.0f, true);
    int coffee = p.Floor("CoffeeTable", 0.3f, 4.55f, 0.0f, true);
    int cabinet = p.Floor("Cabinet", -2.1f, 5.9f);
    p.On(cabinet, "TV", 0.0f, 0.0f, 0.0f, true);
    p.Floor("Armchair", -1.7f, 4.4f, -30.0f);
    p.Floor("Armchair", 2.3f, 4.4f, 30.0f);
    int shelf = p.Floor("Bookshelf", 2.55f, 6.0f);
    // One small-object group gathers the things from all over the lounge: the cabinet, sofa,
    // coffee table and shelf, as well as the plant, lamp and urn on the floor.
    p.Group("Things", kSmall);
    p.On(cabinet, "Bottle", -0.615f, 0.0f);
    p.On(cabinet, "Bottle", 0.615f, 0.0f);
    p.On(sofa, "Cup", -0.5f, 0.05f, 30.0f);
    p.On(sofa, "Clock", 0.5f, 0.05f, -20.0f);
    p.Row(coffee, {"Cup", "Vase", "PlateStack"});
    p.Row(shelf, {"Vase", "Clock"});
    p.Floor("Plant", 1.65f, 6.0f);
    p.Floor("Lamp", -2.7f, 5.0f);
    p.Floor("Urn", -2.7f, 3.9f);
    DiningSet(p, "Dinner", 1.0f, 2.3f, {"FruitBowl", "Cup", "Bottle"}, false);
    p.Group("Clutter", kRoom);
    CrateStack(p, -0.9f, 2.9f, 2, 10.0f, "Vase");
    int barrel = p.Floor("Barrel", -0.2f, 2.6f, 0.0f, true);
    p.On(barrel, "Bottle", 0.0f, 0.0f);
    Bottles(p, -2.4f, 3.1f);
    p.Floor("Bin", 2.5f, 2.8f);
    p.Floor("Bin", -2.6f, 2.3f);
    int s1 = p.Floor("Stool", 2.0f, 3.5f);
    p.On(s1, "Cup", 0.0f, 0.0f);
    int s2 = p.Floor("Stool", -1.9f, 2.3f);
    p.On(s2, "PlateStack", 0.0f, 0.0f);
    int s3 = p.Floor("Stool", -0.2f, 3.6f);
    p.On(s3, "Vase", 0.0f, 0.0f);
    p.SeatedOn(sofa, -0.05f);
    return p;
}

LevelPlan ShortKitchen() {
    LevelPlan p("Short_Kitchen", RoomStyle::Cafe(), LevelKind::Short, 65.0f);
    // The two sets are centred 2.2 m apart at the same z. Their facing chairs, at x -0.65 and
    // 0.85, leave 1.5 m between centres. Each call opens its own two groups, so the sets stay
    // apart as groups too.
    DiningSet(p, "Window Table", -1.0f, 3.9f, {"Cup", "PlateStack", "Bottle", "Vase"});
    DiningSet(p, "Corner Table", 1.2f, 3.9f, {"FruitBowl", "Cup", "Cup"});
    p.Group("Counter", kFurniture);
    int fridge = p.Floor("Fridge", -2.55f, 5.82f, 0.0f, true);
    int left = p.Floor("Cabinet", -1.1f, 5.92f);
    int right = p.Floor("Cabinet", 1.35f, 5.92f, 0.0f, true);
    p.Floor("Bin", 0.12f, 6.0f);
    p.Floor("Lamp", 2.6f, 5.2f);
    p.Group("Things", kSmall);
    // The fridge and both cabinets were placed under "Counter"; only their numbers are needed
    // here, so what stands on them can form a separate small-object group.
    p.On(fridge, "Plant", 0.0f, 0.0f);
    p.Row(right, {"Microwave", "Cup", "Bottle"});
    p.Row(left, {"PlateStack", "Vase", "Cup", "Bottle"});
    int barrel = p.Floor("Barrel", 2.6f, 3.2f);
    p.On(barrel, "Bottle", 0.0f, 0.0f);
    int crate = p.Floor("Crate", 2.6f, 4.3f, 8.0f);
    p.On(crate, "Cup", 0.0f, 0.0f);
    int stool = p.Floor("Stool", -2.5f, 2.6f);
    p.On(stool, "Cup", 0.0f, 0.0f, 130.0f);
    int stool2 = p.Floor("Stool", 0.1f, 5.0f);
    p.On(stool2, "Cup", 0.0f, 0.0f, 40.0f);
    p.Floor("Bin", -2.6f, 4.6f);
    p.Floor("Urn", 0.12f, 2.4f);
    Bottles(p, -2.5f, 3.4f);
    return p;
}

LevelPlan ShortStudy() {
    LevelPlan p("Short_Study", RoomStyle::Study(), LevelKind::Short, 65.0f);
    Workstation(p, "Writing Desk", 0.0f, 5.7f, 0.0f, {"Monitor", "Cup", "Clock"}, true);
    p.Group("Library", kFurniture);
    int b1 = p.Floor("Bookshelf", -1.5f, 6.2f, 0.0f, true);
    int b2 = p.Floor("Bookshelf", -2.45f, 6.2f);
    int b3 = p.Floor("Bookshelf", 2.0f, 6.2f);
    int side = p.Floor("Cabinet", 3.0f, 4.3f, 90.0f, true);
    p.Floor("Plant", 0.95f, 6.1f);
    p.Floor("Urn", 2.4f, 5.5f);
    p.Group("Books", kSmall);
    p.Row(b1, {"Vase", "Clock"});
    p.Row(b2, {"Bottle", "Vase"});
    p.Row(b3, {"Clock", "Bottle"});
    p.Row(side, {"Cup", "Bottle", "PlateStack", "Vase"});
    p.Group("Fireside", kFurniture);
    p.Floor("Armchair", -2.3f, 4.6f, -30.0f, true);
    int coffee = p.Floor("CoffeeTable", -1.2f, 3.5f);
    p.Floor("Lamp", -3.0f, 5.6f);
    p.Row(coffee, {"Cup", "FruitBowl"});
    // Turned to -90 on the left wall, so the chair comes out at (-2.2, 2.8) facing the desk. The
    // "Boxes" group opened next closes the desk-top group this call leaves open.
    Workstation(p, "Side Desk", -2.95f, 2.8f, -90.0f, {"Monitor", "Cup"}, false);
    p.Group("Boxes", kRoom);
    CrateStack(p, 2.3f, 2.6f, 2, 6.0f, "Plant");
    p.Floor("Crate", 1.6f, 2.2f, -15.0f);
    int barrel = p.Floor("Barrel", 1.3f, 3.3f);
    p.On(barrel, "Bottle", 0.0f, 0.0f);
    p.Floor("Bin", 0.6f, 4.3f);
    p.Floor("Bin", -1.1f, 2.4f);
    int stool = p.Floor("Stool", 0.3f, 3.0f);
    p.On(stool, "Vase", 0.0f, 0.0f);
    p.Floor("OfficeChair", -0.3f, 2.2f, 200.0f);
    Bottles(p, 1.9f, 4.2f);
    return p;
}

LevelPlan BonusGarden() {
    LevelPlan p("Bonus_Garden", RoomStyle::Garden(), LevelKind::Bonus, 60.0f);
    p.Group("Party Table", kOutside);
    int t1 = p.Floor("Table", -0.66f, 4.4f, 0.0f, true);
    int t2 = p.Floor("Table", 0.66f, 4.4f, 0.0f, true);
    // Each x gives a pair of chairs facing each other across the joined tables, at z 4.4 plus and
    // minus 0.75, eight in all. None is important; the two tables are.
    for (float x : {-0.95f, -0.35f, 0.35f, 0.95f}) {
        p.Floor("Chair", x, 5.15f);
        p.Floor("Chair", x, 3.65f, 180.0f);
    }
    p.Group("Party Food", kSmall);
    p.Row(t1, {"PlateStack", "Cup", "Vase", "PlateStack"});
    p.Row(t2, {"FruitBowl", "Cup", "PlateStack", "Bottle"});
    p.Group("Side Tables", kOutside);
    int left = p.Floor("Table", -2.6f, 5.6f, 90.0f, true);
    int right = p.Floor("Table", 2.6f, 5.6f, 90.0f, true);
    p.Row(left, {"Vase", "PlateStack", "Cup", "Bottle"});
    p.Row(right, {"PlateStack", "Vase", "Bottle", "Plant"});
    // side mirrors both the place and the turn: the left armchair at x -2.7 gets yaw -70 and the
    // right one at 2.7 gets 70, so both face inwards and a little to the front.
    for (float side : {-1.0f, 1.0f}) p.Floor("Armchair", side * 2.7f, 4.1f, side * 70.0f);
    p.Group("Planters", kOutside);
    int b1 = p.Floor("Barrel", -2.9f, 3.3f);
    p.On(b1, "Plant", 0.0f, 0.0f);
    int b2 = p.Floor("Barrel", 2.9f, 3.3f);
    p.On(b2, "Plant", 0.0f, 0.0f);
    for (float side : {-1.0f, 1.0f}) {
        int butt = p.Floor("Barrel", side * 2.9f, 2.5f);
        p.On(butt, "Plant", 0.0f, 0.0f);
    }
    p.Floor("Lamp", -3.4f, 6.6f);
    p.Floor("Lamp", 3.4f, 6.6f);
    p.Floor("Bin", -1.4f, 6.6f);
    p.Floor("Bin", 1.4f, 6.6f);
    p.Group("Crates", kSmall);
    // Stacks of three. Only the bottom crates mirror each other (6 and -6 degrees); the upper two
    // are turned -4 and 4 degrees in both stacks.
    CrateStack(p, -2.2f, 2.3f, 3, 6.0f, "Vase");
    CrateStack(p, 2.2f, 2.4f, 3, -6.0f, "FruitBowl");
    p.Group("Stools", kSmall);
    int s1 = p.Floor("Stool", -0.9f, 2.9f);
    p.On(s1, "Vase", 0.0f, 0.0f);
    int s2 = p.Floor("Stool", 0.0f, 3.1f);
    p.On(s2, "PlateStack", 0.0f, 0.0f);
    int s3 = p.Floor("Stool", 0.9f, 2.9f);
    p.On(s3, "Cup", 0.0f, 0.0f, 70.0f);
    int butt1 = p.Floor("Barrel", -1.3f, 2.1f);
    p.On(butt1, "Vase", 0.0f, 0.0f);
    int butt2 = p.Floor("Barrel", 1.15f, 2.05f);
    p.On(butt2, "PlateStack", 0.0f, 0.0f);
    p.Group("Barbecue Gas", kOutside);
    // The three drums form a wide triangle, 3.3 to 3.5 m on a side, and only the one at the back
    // is important. The urns beside that drum share its group.
    p.Floor("ExplosiveBarrel", -1.75f, 3.6f);
    p.Floor("ExplosiveBarrel", 1.75f, 3.6f);
    p.Floor("ExplosiveBarrel", 0.0f, 6.4f, 0.0f, true);
    p.Floor("Urn", -0.6f, 6.3f);
    p.Floor("Urn", 0.6f, 6.3f);
    return p;
}

LevelPlan BonusChinaShop() {
    LevelPlan p("Bonus_ChinaShop", RoomStyle::ChinaShop(), LevelKind::Bonus, 60.0f);
    p.Group("Counters", kFurniture);
    // Holds the cabinets' numbers from left to right, index 0 at x -2.25 to index 3 at x 2.25. The
    // rows below pick them by index, so changing the list of positions changes which cabinet gets
    // which china.
    std::vector<int> counters;
    for (float x : {-2.25f, -0.75f, 0.75f, 2.25f})
        counters.push_back(p.Floor("Cabinet", x, 6.52f, 0.0f, true));
    int cab1 = p.Floor("Bookshelf", -3.22f, 5.65f, -90.0f);
    int cab2 = p.Floor("Bookshelf", 3.22f, 5.65f, 90.0f);
    p.Group("China", kSmall);
    p.Row(counters[0], {"Vase", "PlateStack", "Urn"});
    p.Row(counters[1], {"Urn", "PlateStack", "Vase"});
    p.Row(counters[2], {"Vase", "Clock", "FruitBowl"});
    p.Row(counters[3], {"Bottle", "Urn", "Cup", "Vase"});
    p.Row(cab1, {"Vase", "Clock"});
    p.Row(cab2, {"Clock", "Vase"});
    p.Group("Tables", kFurniture);
    int t1 = p.Floor("Table", -1.0f, 4.4f, 0.0f, true);
    int t2 = p.Floor("Table", 1.0f, 4.4f, 0.0f, true);
    p.Floor("Chair", -1.0f, 5.15f);
    p.Floor("Chair", 1.0f, 5.15f);
    int display = p.Floor("Bookshelf", 0.0f, 5.7f);
    p.Group("Table China", kSmall);
    p.Row(t1, {"PlateStack", "Urn", "Vase"});
    p.Row(t2, {"FruitBowl", "Cup", "Vase", "Bottle"});
    p.Row(display, {"Clock", "Plant"});
    p.Group("Shelves", kFurniture);
    int b1 = p.Floor("Bookshelf", -3.22f, 4.6f, -90.0f);
    int b2 = p.Floor("Bookshelf", 3.22f, 4.6f, 90.0f);
    p.Row(b1, {"Vase", "Clock"});
    p.Row(b2, {"Clock", "Vase"});
    p.Group("Pedestals", kSmall);
    // Each pair is the floor position of one stool, and each stool carries a vase. The inner two
    // stand 0.3 m further back than the outer two.
    for (auto [x, z] : {std::pair{-1.8f, 2.6f}, std::pair{-0.6f, 2.9f}, std::pair{0.6f, 2.9f},
                        std::pair{1.8f, 2.6f}}) {
        int stool = p.Floor("Stool", x, z);
        p.On(stool, "Vase", 0.0f, 0.0f);
    }
    // The room's only drum stands on the middle line, about 0.9 m from the inner pedestals and 1.3
    // m from the centres of the two tables. It belongs to "Pedestals", as do the crate stacks
    // after it.
    p.Floor("ExplosiveBarrel", 0.0f, 3.6f, 0.0f, true);
    CrateStack(p, -2.7f, 3.0f, 3, 5.0f, "PlateStack");
    CrateStack(p, 2.7f, 3.0f, 3, -5.0f, "PlateStack");
    return p;
}

// The long list in the order a player meets it: the built-in player's throws (the level
// report, the mean of two seeds) rise along it, from the living room of the first level, which
// clears in a few throws, to the rooms that take twenty. Levels missing here follow in the
// order they are made.
const std::vector<std::string> kLongOrder = {
    "LivingRoom_1", "Kitchen_1",   "Office_1", "Laundry_1",   "Garage_1",     "Office_4",
    "Diner_2",      "Cellar_1",    "Office_2", "Pub_1",       "Kitchen_2",    "Shop_2",
    "LivingRoom_3", "Bedroom_4",   "Bakery_1", "Garage_2",    "LivingRoom_2", "Bedroom_3",
    "Attic_1",      "Classroom_1", "Office_3", "Classroom_2", "Bathroom_1",   "Kitchen_3",
    "LivingRoom_4", "Bedroom_1",   "Garden_1", "Shop_1",      "Garage_3",     "Library_1",
    "Bedroom_2"};

// The bonus list: each bonus room pays more than the long levels played around it.
const std::vector<std::string> kBonusOrder = {"Bonus_Garden", "Bonus_Toyshop", "Bonus_ChinaShop",
                                              "Bonus_Pantry", "Bonus_Patio",   "Bonus_Storeroom"};

// Puts the levels of one kind in the order of the names (unnamed ones after, as they were).
void Order(std::vector<LevelPlan>& levels, LevelKind kind, const std::vector<std::string>& names) {
    // The rank is the position in names, and a name that is not found gets names.size(). In
    // kLongOrder, "Kitchen_1" has rank 1 and "Bedroom_1" rank 25, while a level missing from the
    // 31 names gets 31 and so follows them all.
    auto rank = [&](const LevelPlan& p) {
        return std::find(names.begin(), names.end(), p.name()) - names.begin();
    };
    std::vector<LevelPlan> ofKind, rest;
    for (LevelPlan& p : levels) (p.kind() == kind ? ofKind : rest).push_back(std::move(p));
    // The sort must be stable: levels that are not listed share one rank, and only stability keeps
    // them in the order they were made.
    std::stable_sort(ofKind.begin(), ofKind.end(),
                     [&](const LevelPlan& a, const LevelPlan& b) { return rank(a) < rank(b); });
    // Kinds stay in their blocks: long, short, bonus.
    levels.clear();
    // The sorted plans fill their own block and the other blocks come from rest in their earlier
    // order, so sorting one kind leaves the others alone. A kind missing from this list would lose
    // its levels, so a new LevelKind has to be added here.
    for (LevelKind k : {LevelKind::Long, LevelKind::Short, LevelKind::Bonus})
        for (LevelPlan& p : k == kind ? ofKind : rest)
            if (p.kind() == k) levels.push_back(std::move(p));
}

}  // namespace

// The list is built on the first call and the same one is returned afterwards, so references to
// its plans stay valid. The name lists are built at program start, so the first call must not come
// from another file's static initialisation.
const std::vector<LevelPlan>& LevelLayouts::All() {
    static const std::vector<LevelPlan> all = [] {
        std::vector<LevelPlan> out{LivingRoom1(), Kitchen1(), Office1(), Bedroom1(),
                                   LivingRoom2(), Kitchen2(), Office2(), Garage1()};
        // The themed levels of each kind follow the hand-made ones of that kind.
        auto themed = [&out](LevelKind kind) {
            for (const ThemedLevels::Theme& t : ThemedLevels::Themes())
                if (t.kind == kind) out.push_back(ThemedLevels::Build(t));
        };
        themed(LevelKind::Long);
        out.push_back(ShortLivingRoom());
        out.push_back(ShortKitchen());
        out.push_back(ShortStudy());
        themed(LevelKind::Short);
        out.push_back(BonusGarden());
        out.push_back(BonusChinaShop());
        themed(LevelKind::Bonus);
        // Runs after every level has been added, since it sorts only what is already in the list.
        // The second call keeps the long order set by the first, and the short levels stay as they
        // were made.
        Order(out, LevelKind::Long, kLongOrder);
        Order(out, LevelKind::Bonus, kBonusOrder);
        return out;
    }();
    return all;
}
