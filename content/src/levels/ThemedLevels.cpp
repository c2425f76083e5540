/*
 * Turns a table of themes (kinds of furniture, small things, clutter, people) into finished level
 * plans by measuring the props and packing them into the room. Build looks up the room style and
 * runs a Composer once, which works from the back wall to the side walls, the centre, the small
 * things, the front rows, the bombs and last the people. The order matters: a prop joins the group
 * opened last, each stage leaves measurements for the next, and standing people need to see
 * everything already placed. Furniture that can carry things is remembered by index while it is
 * placed and filled afterwards. No randomness is involved; cursors that run on through the lists
 * give the variety.
 */
#include "content/src/levels/ThemedLevels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/src/props/PropCatalog.h"
#include "content/src/props/PropModel.h"
#include "content/src/rooms/RoomStyle.h"
#include "engine/core/Log.h"
#include "engine/core/Vector2.h"

namespace {

using Theme = ThemedLevels::Theme;
using Centre = ThemedLevels::Centre;

// The group types under short names; an outdoor room uses the outside type in place of both the
// furniture and the room type.
constexpr BreakableTypes kThemedFurniture = BreakableTypes::Furniture;
constexpr BreakableTypes kThemedSmall = BreakableTypes::SmallObject;
constexpr BreakableTypes kThemedOutside = BreakableTypes::Outside;
constexpr BreakableTypes kThemedRoom = BreakableTypes::Room;

// Clear space kept between neighbours and from the walls, metres.
constexpr float kThemedGap = 0.12f;
// The front rows stand between these depths; everything else stays behind them.
constexpr float kFrontRow = 2.15f;
// The second row stands 0.65 m behind the first and is the one that holds the bombs.
constexpr float kSecondRow = 2.8f;
// Front limit of the centre set. The side walls may come 0.2 m nearer the player, to 3.15.
constexpr float kCentreFront = 3.35f;

// Lays out one theme: keeps the cursors of the small things and clutter lists.
class Composer {
public:
    // The theme and the room are held by reference, so both have to outlive the composer. The two
    // lists are merged here once, because the cursors index into them for the whole run.
    Composer(const Theme& t, const RoomStyle& room)
        : _t(t), _room(room), _plan(t.name, room, t.kind, t.breakPercentage) {
        // The theme's own things come first and most often; the household set after them
        // keeps every room varied.
        // Clocks stay indoors.
        _tops_ = room.outdoor ? Merged(t.tops, {"Cup", "Bottle", "Vase", "PlateStack", "Urn",
                                                "FruitBowl", "Plant"})
                              : Merged(t.tops, {"Cup", "Bottle", "Vase", "Clock", "PlateStack",
                                                "Urn", "FruitBowl", "Plant"});
        // The household kinds also ensure that this list is never empty, and that it holds
        // something other than a lamp, which FrontRow skips.
        _clutter_ = Merged(t.clutter, {"Bin", "Stool", "Crate", "Plant", "Urn", "Barrel", "Chair"});
    }

    // Composes the whole level and gives the plan away, so it can run only once per composer.
    // Layout problems are logged and the plan is returned all the same.
    LevelPlan Run() {
        // The room spans -halfW to halfW in x, and its back wall is at z = depth, the side away
        // from the player.
        const float halfW = _room.width * 0.5f;
        const float depth = _room.depth;
        const BreakableTypes furniture = _room.outdoor ? kThemedOutside : kThemedFurniture;
        // The back wall.
        _plan.Group(_t.groups[0], furniture);
        // The deepest back piece decides where the side walls start and how far back the centre
        // set may reach.
        float backDepth = 0.0f;
        {
            // The widths are added up first, so that what is left of the wall can be shared out
            // evenly.
            float total = 0.0f;
            for (const std::string& k : _t.back) total += SizeX(k);
            // The spare width is split over one gap more than there are pieces, counting both
            // ends. In a 5 m room, three pieces of 3.2 m together leave (5 - 0.3 - 3.2) / 4 =
            // 0.375 each. Pieces of 4.5 m would leave 0.05, so the minimum of 0.12 applies and the
            // row grows wider instead. The extra one also avoids a division by zero for an empty
            // list.
            const float gap = std::max(
                kThemedGap, (_room.width - 0.3f - total) / static_cast<float>(_t.back.size() + 1));
            // The left edge of the next piece. Floor takes the middle of a prop, hence the half
            // widths and half depths added below.
            float x = -halfW + 0.15f + gap;
            for (size_t i = 0; i < _t.back.size(); ++i) {
                const std::string& k = _t.back[i];
                const float w = SizeX(k), d = SizeZ(k);
                backDepth = std::max(backDepth, d);
                // Two important pieces: the group falls only once both have broken.
                int at = _plan.Floor(k, x + w * 0.5f, depth - 0.05f - d * 0.5f, 0.0f, i < 2);
                // The sleeper's bed stays out of the tops, as nothing else may stand on it. The
                // other pieces go in unchecked, because FillTop passes over those without a
                // surface.
                if (!TakeBed(k, at)) _tops.push_back(at);
                x += w + gap;
            }
        }
        // The side walls: from behind the back row's depth to the centre's front.
        _plan.Group(_t.groups[1], furniture);
        // The deepest theme piece on either wall; one value serves both, so the centre stays
        // symmetrical.
        float sideDepth = 0.0f;
        // Counts at most 0.7 m of the back row's depth. With a depth of 7 and back pieces of 0.6
        // the walls start at 6.1; a 2 m bed is cut to 0.7 and they start at 6.0, not 4.7.
        const float sideStart = depth - 0.05f - std::min(backDepth, 0.7f) - 0.25f;
        // Side 0 is the left wall (negative x), side 1 the right. Both run from the back towards
        // the player.
        for (int side = 0; side < 2; ++side) {
            const auto& list = side == 0 ? _t.left : _t.right;
            const float sign = side == 0 ? -1.0f : 1.0f;
            // A deep back piece (a bed) stands in the middle; the walls are free behind it.
            float z = sideStart;
            // The theme's furniture, then small things along the rest of the wall.
            static const std::vector<std::string> kFillers = {"Plant", "Urn",  "Lamp",
                                                              "Bin",   "Vase", "Barrel"};
            // The right wall starts two places further in the fillers, so the left one begins with
            // a plant and the right one with a lamp.
            size_t filler = static_cast<size_t>(side) * 2;
            // Up to eight fillers follow the theme's furniture; the loop ends earlier when the
            // wall is full.
            for (size_t i = 0; i < list.size() + 8; ++i) {
                // Inside this loop the name hides the group type declared above; here it tells the
                // theme's own pieces from the fillers.
                const bool furniture = i < list.size();
                const std::string& k = furniture ? list[i] : kFillers[filler++ % kFillers.size()];
                // A piece on a side wall is turned by 90 degrees, so its width runs along z and
                // its depth reaches into the room.
                const float along = SizeX(k), d = SizeZ(k);
                // The first piece that does not fit ends the wall, even if a narrower one follows.
                // With z at 3.9, a piece 0.9 wide would reach 3.0, in front of the limit of 3.15,
                // so the wall stops there.
                if (z - along < kCentreFront - 0.2f) break;
                if (furniture) sideDepth = std::max(sideDepth, d);
                int at = _plan.Floor(k, sign * (halfW - 0.05f - d * 0.5f), z - along * 0.5f,
                                     sign * 90.0f, i == 0);
                // Only pieces with a surface are remembered here. The first piece on each wall is
                // an important one.
                if (!TakeBed(k, at) && HasTop(k)) _tops.push_back(at);
                // The next piece starts 0.2 m nearer the player: the common gap of 0.12 and 0.08
                // more.
                z -= along + kThemedGap + 0.08f;
            }
        }
        // The centre set, in the space the walls leave.
        const float cx = halfW - 0.05f - sideDepth - 0.2f;
        // Unlike the side walls, the centre keeps clear of the full depth of the back row, beds
        // included. With a depth of 7 and back pieces of 0.6 this is 6.15; a bed 2 m deep brings
        // it to 4.75.
        const float zBack = depth - 0.05f - backDepth - 0.2f;
        // Has to be opened before CentreSet, which places its props, and the people on a sofa,
        // without opening a group itself.
        _plan.Group(_t.groups[2], furniture);
        // cx is half the free width: a 6 m room with side pieces 0.5 deep gives 3 - 0.05 - 0.5 -
        // 0.2 = 2.25.
        CentreSet(cx, kCentreFront, zBack);
        // Stools with something on them at both sides of the centre when there is room.
        if (cx >= 2.0f && _t.centre != Centre::Workbench && _t.centre != Centre::Party &&
            _t.centre != Centre::Lounge)
            for (float s : {-1.0f, 1.0f}) {
                // Still part of the centre's group. The three sets left out above bring stools,
                // crates or armchairs of their own.
                int stool = _plan.Floor("Stool", s * (cx - 0.22f), kCentreFront + 0.25f);
                _tops.push_back(stool);
            }
        // Small things on every top.
        _plan.Group("Things", kThemedSmall);
        // Goes through the tops in the order the furniture was placed, with the cursor running on
        // from one to the next. FillTop must not add to the tops, since that would invalidate this
        // loop.
        for (int support : _tops) FillTop(support);
        // The front rows, with the bombs spread among them in a group of their own.
        _plan.Group(_t.groups[3], _room.outdoor ? kThemedOutside : kThemedRoom);
        // Both rows share one group. Only the second row reserves bomb spots, so a theme with a
        // single row gets no bombs.
        for (int row = 0; row < _t.rows; ++row) FrontRow(row == 0 ? kFrontRow : kSecondRow, row);
        // Has to follow the rows, which collect the spots, and it opens new groups, so no clutter
        // may be placed after it.
        Bombs();
        // Comes before the standing people, so that the search for their spots takes the sleeper
        // into account.
        if (_bed >= 0) _plan.LyingOn(_bed);
        Standing();
        // Problems do not stop the build; each one is logged and the level is still returned.
        for (const std::string& p : _plan.Problems()) Log::Error("ThemedLevels: " + p);
        // A member is not moved out by a plain return, so without the move the whole plan would be
        // copied.
        return std::move(_plan);
    }

private:
    // Keeps the first bed for the sleeper when the theme has one; true when it took this one.
    bool TakeBed(const std::string& kind, int at) {
        // Refuses when the theme has no sleeper, when a bed is already taken, or when the piece is
        // no bed. A second bed is therefore treated like any other furniture.
        if (!_t.sleeper || _bed >= 0 || kind != "Bed") return false;
        _bed = at;
        return true;
    }

    // People up and about, each in the first free spot behind the front rows, facing the
    // player; those looking around turn a little aside, one way then the other. The best
    // spots are in the middle of the room's depth and off to a side, where a person is seen
    // whole without hiding the room; right, then left, then further from there.
    void Standing() {
        const float halfW = _room.width * 0.5f;
        struct Spot {
            Vector2 at;
            float cost;
        };
        // Candidate places on a 0.1 m grid, on both sides of the middle. At x = 0 both sides give
        // the same place, which costs only a repeated test.
        std::vector<Spot> spots;
        // A room 7 m deep prefers z = 4.34. At 5 m the share would be 3.1, too near the front
        // rows, so 3.6 is used.
        const float zBest = std::max(3.6f, _room.depth * 0.62f);
        for (float z = 3.2f; z <= _room.depth - 0.7f; z += 0.1f)
            // The phone's view is narrow: further than this off the middle, a person is cut by
            // the screen's edge or out of sight.
            for (float x = 0.0f; x <= std::min(halfW - 0.6f, 1.1f); x += 0.1f)
                for (float side : {1.0f, -1.0f}) {
                    // Lower is better. At the preferred depth, 0.7 to the right costs 0 and the
                    // same place on the left 0.05, so the left comes next, before 0.6 on the right
                    // at 0.06. A step in depth weighs more than a step sideways.
                    const float cost = std::fabs(z - zBest) + 0.6f * std::fabs(x - 0.7f) +
                                       (side < 0.0f ? 0.05f : 0.0f);
                    // The y of the Vector2 holds the room's z; the calls below pass it on that
                    // way.
                    spots.push_back({{side * x, z}, cost});
                }
        // Stable, so places of equal cost keep the order they were built in and a theme gives the
        // same layout each time.
        std::stable_sort(spots.begin(), spots.end(),
                         [](const Spot& a, const Spot& b) { return a.cost < b.cost; });
        // Counts only the people looking around, so dancers in between do not disturb the
        // alternation of 200 and 160 degrees.
        int looking = 0;
        for (Character::Actions a : _t.standing) {
            float yaw = 180.0f;
            if (a == Character::Actions::LookingAround) yaw = looking++ % 2 == 0 ? 200.0f : 160.0f;
            // Starts from the best place for each person. The one taken by the person before is
            // refused by PersonFits, as that person is already in the plan.
            auto spot = std::find_if(spots.begin(), spots.end(), [&](const Spot& s) {
                return _plan.PersonFits(a, s.at.x, s.at.y, yaw);
            });
            // Without a free place this person is left out and the next one is still tried, since
            // another behaviour may fit where this one did not.
            if (spot == spots.end()) {
                Log::Error("ThemedLevels: " + _t.name + ": no free spot for a " +
                           Character::ActionName(a) + " person");
                continue;
            }
            _plan.Person(a, spot->at.x, spot->at.y, yaw);
        }
    }

    // The theme's own kinds interleaved with the household ones it lacks: own kinds come up
    // at least every other time, and every room gets some of everything.
    static std::vector<std::string> Merged(const std::vector<std::string>& own,
                                           const std::vector<std::string>& common) {
        // The household kinds the theme does not name itself, so that they are not added twice.
        // Repeats within the theme's own list stay and make a kind come up more often.
        std::vector<std::string> extra;
        for (const std::string& k : common)
            if (std::find(own.begin(), own.end(), k) == own.end()) extra.push_back(k);
        std::vector<std::string> out;
        // Running to the longer list uses up both. Own kinds A, B with extras X, Y, Z give A X B Y
        // A Z: the own list wraps round, the extras appear once each.
        const size_t n = std::max(own.size(), extra.size());
        for (size_t i = 0; i < n; ++i) {
            if (!own.empty()) out.push_back(own[i % own.size()]);
            if (i < extra.size()) out.push_back(extra[i]);
        }
        return out;
    }

    // Looks the kind up among the props of this room's style. The result may be null, and each
    // user here checks for that.
    const PropModel* Model(const std::string& kind) const {
        return PropCatalog::Model(kind, *_room.props);
    }
    // Width along the prop's own x. A kind without a model counts as 0.3 m, so that the layout can
    // go on.
    float SizeX(const std::string& kind) const {
        const PropModel* m = Model(kind);
        return m ? m->bounds.Size().x : 0.3f;
    }
    // Depth along the prop's own z, with the same stand-by size. For a piece turned to a side wall
    // this is how far it reaches into the room.
    float SizeZ(const std::string& kind) const {
        const PropModel* m = Model(kind);
        return m ? m->bounds.Size().z : 0.3f;
    }
    bool HasTop(const std::string& kind) const {
        const PropModel* m = Model(kind);
        return m && !m->surfaces.empty();
    }
    // The next small thing of the list that fits on the top of that kind, or "" when none
    // does.
    std::string NextTopFor(const std::string& support) {
        // Tries each entry at most once, so it ends even when nothing fits. The cursor also moves
        // past the kinds it rejects, and the next call goes on from there.
        const PropModel* m = Model(support);
        if (!m || m->surfaces.empty() || _tops_.empty()) return {};
        // Only the first surface of a model is used, here and in FillTop. The y of its size is the
        // depth.
        const Vector2 top = m->surfaces.front().size;
        for (size_t tries = 0; tries < _tops_.size(); ++tries) {
            const std::string& k = _tops_[_topCursor++ % _tops_.size()];
            // Needs 2 cm to spare in both directions: a top of 0.35 by 0.35 takes props up to
            // 0.33.
            if (SizeX(k) <= top.x - 0.02f && SizeZ(k) <= top.y - 0.02f) return k;
        }
        return {};
    }
    // Wraps round without end, so the caller decides when to stop. The list must not be empty.
    const std::string& NextClutter() { return _clutter_[_clutterCursor++ % _clutter_.size()]; }

    // A row of small things along a top, as many as fit (at most the theme's fill).
    void FillTop(int support) {
        // Copied, because a reference into the props may dangle once On or Row adds to them.
        const std::string kind = _plan.props()[static_cast<size_t>(support)].kind;
        const PropModel* m = Model(kind);
        if (!m || m->surfaces.empty() || _tops_.empty()) return;
        const float width = m->surfaces.front().size.x;
        const float deep = m->surfaces.front().size.y;
        // A narrow top, such as a stool's, gets a single thing in the middle, turned a little,
        // instead of a row.
        if (width < 0.6f) {
            const std::string k = NextTopFor(kind);
            if (!k.empty()) _plan.On(support, k, 0.0f, 0.0f, 15.0f);
            return;
        }
        // A deep top (a table, a desk) takes two rows, one behind the other.
        const int lines = deep >= 0.55f ? 2 : 1;
        // The depth each line may use. A top 0.7 m deep has two lines of 0.35, with their middles
        // 0.175 before and behind the centre, and takes props up to 0.33 deep.
        const float lineDepth = deep / static_cast<float>(lines);
        for (int line = 0; line < lines; ++line) {
            std::vector<std::string> row;
            float used = 0.0f;
            // The fill limits each line, so a deep top can hold twice as many. Counting the tries
            // ends the loop when the remaining kinds are all too deep.
            for (size_t tries = 0; tries < _tops_.size() && static_cast<int>(row.size()) < _t.fill;
                 ++tries) {
                // Only looked at here; the cursor moves on below, once the width is known to
                // suffice.
                const std::string& k = _tops_[_topCursor % _tops_.size()];
                const float w = SizeX(k);
                // Allows 0.06 m of space per prop. On a width of 0.9 with two props of 0.5
                // together, a third of 0.2 needs 0.7 + 0.18 = 0.88 and still fits. One that does
                // not fit ends the line and stays next in turn for the following line or top.
                if (used + w + 0.06f * static_cast<float>(row.size() + 1) > width) break;
                ++_topCursor;
                // Too deep for this top: try the next kind.
                if (SizeZ(k) > lineDepth - 0.02f) continue;
                row.push_back(k);
                used += w;
            }
            const float dz = lines == 1 ? 0.0f : (line == 0 ? -0.25f : 0.25f) * deep;
            // Row works out the spacing along the top; only the kinds and the line's offset are
            // decided here.
            if (!row.empty()) _plan.Row(support, row, dz);
        }
    }

    // Furnishes the middle of the room between z0 (towards the player) and z1 (towards the back
    // wall), within cx on either side of x = 0. Each set measures the space first and drops its
    // second table, row or side pieces when they would not fit. The caller has opened the group.
    void CentreSet(float cx, float z0, float z1) {
        const float span = z1 - z0;
        switch (_t.centre) {
            case Centre::Dining:
            case Centre::Party: {
                // One table, or two side by side; chairs behind, and in front when there is
                // room.
                if (span < 1.35f) break;
                // Two tables stand 0.85 either side of the middle, which takes a free half width
                // of at least 1.55.
                const int tables = cx >= 1.55f ? 2 : 1;
                const bool front = span >= 2.1f;
                // With chairs on both sides the table stands halfway. Otherwise it moves back as
                // far as the rear chairs allow: z1 = 4.75 puts the table at 3.7 and the chairs at
                // 4.42.
                const float zt = front ? (z0 + z1) * 0.5f : z1 - 1.05f;
                for (int i = 0; i < tables; ++i) {
                    const float x = tables == 1 ? 0.0f : (i == 0 ? -0.85f : 0.85f);
                    int table = _plan.Floor("Table", x, zt, 0.0f, true);
                    _tops.push_back(table);
                    for (float dx : {-0.35f, 0.35f}) {
                        // The chairs behind the first table are important, those behind a second
                        // one are not.
                        _plan.Floor("Chair", x + dx, zt + 0.72f, 0.0f, i == 0);
                        // A party leaves the player's side of the tables free of chairs.
                        if (front && _t.centre == Centre::Dining)
                            _plan.Floor("Chair", x + dx, zt - 0.72f, 180.0f);
                    }
                }
                // The stools stand in the front corners of the space, so they need the same depth
                // as front chairs would.
                if (_t.centre == Centre::Party && span >= 2.1f)
                    for (float x : {-cx + 0.25f, cx - 0.25f}) {
                        int stool = _plan.Floor("Stool", x, z0 + 0.3f);
                        _tops.push_back(stool);
                    }
                break;
            }
            case Centre::Lounge: {
                // The sofa's middle is 0.45 m in front of the back limit; everything else in the
                // lounge is measured from it.
                const float zs = z1 - 0.45f;
                int sofa = _plan.Floor("Sofa", 0.0f, zs, 0.0f, true);
                // People take the seat; an empty sofa gets cushions and things.
                if (_t.people == 0) _tops.push_back(sofa);
                // One person sits off the middle of the seat, two sit evenly either side of it. A
                // larger number still seats two.
                if (_t.people == 1) _plan.SeatedOn(sofa, -0.2f);
                if (_t.people > 1) {
                    _plan.SeatedOn(sofa, -0.38f);
                    _plan.SeatedOn(sofa, 0.38f);
                }
                // The table's middle is 1.05 m in front of the sofa's. Allowing 0.3 for its front
                // half, it needs a free depth of 0.45 + 1.05 + 0.3 = 1.8 m.
                const float zc = zs - 1.05f;
                if (zc - 0.3f >= z0) {
                    int coffee = _plan.Floor("CoffeeTable", 0.0f, zc, 0.0f, true);
                    _tops.push_back(coffee);
                }
                // The armchairs need less depth than the coffee table (0.45 + 0.6 + 0.5 = 1.55 m)
                // but a half width of 1.7, so either can appear without the other.
                if (cx >= 1.7f && zs - 0.6f - 0.5f >= z0)
                    for (float side : {-1.0f, 1.0f})
                        _plan.Floor("Armchair", side * (cx - 0.5f), zs - 0.6f, side * 25.0f);
                break;
            }
            case Centre::Desks:
            case Centre::Classroom: {
                // Offices and classrooms share one layout and differ only in the chair.
                const std::string chair = _t.centre == Centre::Desks ? "OfficeChair" : "Chair";
                const int cols = cx >= 1.6f ? 2 : 1;
                // A second row stands 1.45 m nearer the player, its chairs 2.57 m in front of z1.
                // In a depth of 3 m that leaves 0.43 before z0.
                const int rows = span >= 3.0f ? 2 : 1;
                for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < cols; ++c) {
                        const float x = cols == 1 ? 0.0f : (c == 0 ? -0.85f : 0.85f);
                        const float z = z1 - 0.4f - 1.45f * static_cast<float>(r);
                        // Only the desks of the rear row are important, so those in front need not
                        // break for the group to fall.
                        int desk = _plan.Floor("Desk", x, z, 0.0f, r == 0);
                        _tops.push_back(desk);
                        // The chair is on the player's side of the desk. Its index is dropped, so
                        // nothing is put on it.
                        _plan.Floor(chair, x, z - 0.72f, 180.0f, r == 0 && c == 0);
                    }
                break;
            }
            case Centre::Shelves: {
                // An aisle of shelves facing the player and a display table in front.
                const int count = std::clamp(static_cast<int>((2.0f * cx) / 1.0f), 1, 4);
                const float w = 0.92f;
                for (int i = 0; i < count; ++i) {
                    // Centres the line on x = 0: four shelves stand at -1.38, -0.46, 0.46 and
                    // 1.38.
                    const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * w;
                    int shelf = _plan.Floor("Bookshelf", x, z1 - 0.2f, 0.0f, i == 0);
                    _tops.push_back(shelf);
                }
                if (span >= 1.6f) {
                    for (float x : {-0.75f, 0.75f}) {
                        // In a narrow space the first pass has already put the only table in the
                        // middle, so the second pass stops here.
                        if (cx < 1.4f && x > 0.0f) break;
                        int table =
                            _plan.Floor("Table", cx < 1.4f ? 0.0f : x, z1 - 1.2f, 0.0f, true);
                        _tops.push_back(table);
                    }
                }
                break;
            }
            case Centre::Workbench: {
                // Normally 0.9 m from the back limit, but at least 0.5 m behind the front one.
                // With z0 = 3.35 and z1 = 4.5 the first would be 3.6, so 3.85 is used.
                const float zt = std::max(z0 + 0.5f, z1 - 0.9f);
                int table = _plan.Floor("Table", 0.0f, zt, 0.0f, true);
                _tops.push_back(table);
                for (float dx : {-0.4f, 0.4f}) {
                    // The stools stand behind the table, leaving its front open to the player.
                    int stool = _plan.Floor("Stool", dx, zt + 0.7f);
                    _tops.push_back(stool);
                }
                if (cx >= 1.5f)
                    for (float side : {-1.0f, 1.0f}) {
                        int crate = _plan.Floor("Crate", side * (cx - 0.35f), zt, side * 4.0f);
                        // Yaw is relative to the support, so the opposite angle cancels the lower
                        // crate's turn and the upper one stands square to the room. Only the upper
                        // crate is remembered, because the lower one's top is taken.
                        int top = _plan.On(crate, "Crate", 0.0f, 0.0f, -side * 4.0f);
                        _tops.push_back(top);
                    }
                break;
            }
            case Centre::Islands: {
                // Two cabinets stand 0.82 either side of the middle, or a single one at x = 0.
                const int count = cx >= 1.6f ? 2 : 1;
                for (int i = 0; i < count; ++i) {
                    const float x = count == 1 ? 0.0f : (i == 0 ? -0.82f : 0.82f);
                    int island = _plan.Floor("Cabinet", x, z1 - 0.3f, 0.0f, true);
                    _tops.push_back(island);
                }
                // The stools stand 0.75 m in front of the cabinets, at the same two places whether
                // there is one cabinet or two.
                if (span >= 1.4f)
                    for (float x : {-0.5f, 0.5f}) {
                        int stool = _plan.Floor("Stool", x, z1 - 1.05f);
                        _tops.push_back(stool);
                    }
                break;
            }
        }
    }

    // One row of clutter across the room at depth z, small things on what has a top. The
    // second row keeps evenly spread gaps for the bombs, placed later in a group of their own.
    void FrontRow(float z, int row) {
        if (_clutter_.empty()) return;
        const float halfW = _room.width * 0.5f;
        std::vector<float> bombs;
        if (row == 1)
            for (int i = 0; i < _t.bombs; ++i) {
                // A single bomb stands to one side, so its blast reaches only part of the room.
                const float t = _t.bombs == 1 ? 0.0f : static_cast<float>(i) / (_t.bombs - 1);
                // Spreads the bombs between 1.2 m from the left wall and 1.2 m from the right.
                // Three in a 6 m room stand at -1.8, 0 and 1.8; a single one stands at -1.8.
                bombs.push_back(-halfW + 1.2f + t * (2.0f * halfW - 2.4f));
            }
        size_t nextBomb = 0;
        // The second row starts 0.2 m further in, which staggers it against the first.
        float x = -halfW + 0.35f + (row == 1 ? 0.2f : 0.0f);
        // The first row keeps its middle open, so the view and the first throws reach the
        // room; both rows leave room between their pieces.
        const float openFrom = row == 0 ? -1.25f : 1e4f, openTo = 1.25f;
        const float spacing = row == 0 ? 0.3f : 0.38f;
        bool first = true;
        while (true) {
            // A bomb takes 0.22 m either side of its middle. When less than 0.9 m is left before
            // it, the bomb comes next instead of another piece.
            if (nextBomb < bombs.size() && bombs[nextBomb] - 0.22f < x + 0.9f) {
                // If x has already passed the planned place, the bomb moves right just enough to
                // clear the last piece.
                _bombSpots.push_back({std::max(bombs[nextBomb], x + 0.22f), z + 0.05f});
                x = _bombSpots.back().x + 0.22f + spacing;
                ++nextBomb;
                continue;
            }
            // Less than 0.2 m before the opening is too little for a piece, so x jumps to its far
            // end. In a narrow room this happens at once and only the right part is filled.
            if (x + 0.2f > openFrom && x < openTo) {
                x = openTo;
                continue;
            }
            const std::string& k = NextClutter();
            // Lamps stand by the walls; in the front rows they would hide the room.
            if (k == "Lamp") continue;
            const float w = SizeX(k);
            // A piece that would come within 0.35 m of the right wall ends the row, even if a
            // narrower kind is next.
            if (x + w > halfW - 0.35f) break;
            // A piece that would reach into the opening is dropped, and the row goes on beyond it
            // with the next kind.
            if (x + w > openFrom && x < openTo) {
                x = openTo;
                continue;
            }
            if (nextBomb < bombs.size() && x + w + 0.2f > bombs[nextBomb] - 0.22f) {
                // Too wide for the gap before the bomb: leave the gap.
                x = bombs[nextBomb] - 0.22f - 0.9f + 0.01f;
                continue;
            }
            // The sturdy pieces hold the group together: it falls only once all of them have
            // broken, so knocking over one bin does not clear the front of the room.
            const PropModel* m = Model(k);
            const bool sturdy = m && m->hitpoints >= 12.0f;
            // The second row's first piece counts as important whatever its hit points, so the
            // group has such a member as soon as that row holds a piece. The rows are turned
            // slightly opposite ways.
            int at = _plan.Floor(k, x + w * 0.5f, z + (row == 1 ? 0.05f : 0.0f),
                                 row == 1 ? 6.0f : -4.0f, sturdy || (first && row == 1));
            first = false;
            // Placed at once instead of through the tops, so the small thing belongs to the
            // clutter's group and not to the things, whose group is already closed.
            if (HasTop(k) && SizeX(k) < 0.7f) {
                const std::string top = NextTopFor(k);
                if (!top.empty()) _plan.On(at, top, 0.0f, 0.0f, 20.0f);
            }
            x += w + spacing;
        }
    }

    // Each bomb is a group of its own: a shared group would set them all off at once
    // through the cascade, wherever they stand, and clear the room with one throw.
    void Bombs() {
        for (size_t i = 0; i < _bombSpots.size(); ++i) {
            // Numbered from 1, so that each group has a name of its own.
            _plan.Group("Gas Can " + std::to_string(i + 1),
                        _room.outdoor ? kThemedOutside : kThemedRoom);
            // The spot's y is the room's z, as with the places for people.
            _plan.Floor("ExplosiveBarrel", _bombSpots[i].x, _bombSpots[i].y, 0.0f, true);
        }
    }

    const Theme& _t;
    const RoomStyle& _room;
    // Filled step by step by the methods above and moved out at the end of Run.
    LevelPlan _plan;
    // Indices of placed props still to be filled, in the order they were placed; not to be
    // confused with the list of kinds below.
    std::vector<int> _tops;
    // The bed the sleeper lies on (-1: none yet).
    int _bed = -1;
    // Shared by the furniture tops and the front rows. It only grows and is wrapped when used, so
    // each top goes on where the last one stopped.
    size_t _topCursor = 0;
    size_t _clutterCursor = 0;
    // Where the second row left room for bombs (x, and z in the y), kept until Bombs places them.
    std::vector<Vector2> _bombSpots;
    // Kinds of small things to take in turn, theme and household mixed.
    std::vector<std::string> _tops_;
    std::vector<std::string> _clutter_;
};

}  // namespace

// An unknown room is logged and replaced by the living room, so a level always comes back.
LevelPlan ThemedLevels::Build(const Theme& pTheme) {
    const RoomStyle* room = RoomStyle::Find(pTheme.room);
    if (!room) {
        Log::Error("ThemedLevels: no room '" + pTheme.room + "' for level '" + pTheme.name + "'");
        room = &RoomStyle::LivingRoom();
    }
    // The composer lives only for this expression, so its references to the theme and the room
    // hold as long as it needs them. The plan refers to the style by pointer, so the style has to
    // outlive the plan.
    return Composer(pTheme, *room).Run();
}

// The table is built on the first call and kept for the rest of the program, so references to its
// themes stay valid. The people are filled in by name after the rows are written.
const std::vector<ThemedLevels::Theme>& ThemedLevels::Themes() {
    using C = Centre;
    // Being constexpr, these can be used in the lambda below without a capture.
    constexpr LevelKind L = LevelKind::Long, S = LevelKind::Short, B = LevelKind::Bonus;
    // name, room, kind, break percentage, back, left, right, centre, tops, fill, clutter,
    // rows, bombs, group names.
    static const std::vector<Theme> themes = [] {
        // The four group names belong, in order, to the back wall, the side walls, the centre and
        // the front rows. A kind repeated in a list comes up more often. The 1 that ends the
        // lounge themes is the number of people on the sofa.
        std::vector<Theme> all = {
            // The long list, after the hand-made levels, in the order the built-in player finds
            // them harder (the level report's throws): more props, a higher share to break.
            {"Laundry_1",
             "Laundry",
             L,
             77.0f,
             {"Cabinet", "Cabinet", "Bookshelf", "Bookshelf"},
             {"Cabinet", "Bookshelf"},
             {"Barrel", "Bin"},
             C::Islands,
             {"Bottle", "Bottle", "Cup", "Vase", "Plant", "Clock", "Microwave"},
             4,
             {"Barrel", "Bin", "Stool", "Crate", "Chair", "Lamp", "Urn"},
             2,
             1,
             {"Machines", "Shelf", "Folding Table", "Baskets"}},
            {"Diner_2",
             "Pizzeria",
             L,
             76.0f,
             {"Fridge", "Cabinet", "Cabinet"},
             {"Cabinet"},
             {"Bookshelf", "Plant"},
             C::Dining,
             {"PlateStack", "Bottle", "Cup", "FruitBowl", "Vase"},
             4,
             {"Stool", "Barrel", "Bin", "Plant"},
             2,
             1,
             {"Oven Counter", "Side Counter", "Tables", "Flour Sacks"}},
            {"Bedroom_3",
             "GuestBedroom",
             L,
             77.0f,
             {"Cabinet", "Lamp", "Wardrobe"},
             {"Bed", "Stool"},
             {"Bookshelf", "Lamp"},
             C::Lounge,
             {"Clock", "Vase", "Cup", "Bottle", "Plant"},
             5,
             {"Crate", "Stool", "Bin", "Plant", "Urn"},
             2,
             1,
             {"Bed", "Dresser", "Sitting Area", "Suitcases"},
             1},
            {"Office_4",
             "Staffroom",
             L,
             83.0f,
             {"Fridge", "Cabinet", "Cabinet", "Bookshelf"},
             {"Cabinet"},
             {"Bookshelf", "Plant"},
             C::Dining,
             {"Microwave", "Cup", "PlateStack", "Bottle", "Cup"},
             5,
             {"Chair", "Bin", "Stool", "Plant"},
             2,
             3,
             {"Kitchenette", "Lockers", "Lunch Table", "Chairs"}},
            {"Bakery_1",
             "Bakery",
             L,
             78.0f,
             {"Cabinet", "Fridge", "Cabinet", "Bookshelf"},
             {"Bookshelf", "Cabinet"},
             {"Cabinet", "Bookshelf"},
             C::Islands,
             {"PlateStack", "FruitBowl", "Cup", "Vase", "PlateStack", "Bottle"},
             4,
             {"Barrel", "Crate", "Stool", "Bin"},
             2,
             1,
             {"Ovens", "Bread Shelves", "Counters", "Flour"}},
            {"LivingRoom_3",
             "FamilyRoom",
             L,
             74.0f,
             {"Bookshelf", "Cabinet", "Lamp", "Bookshelf"},
             {"Cabinet", "Plant"},
             {"Lamp", "Armchair"},
             C::Lounge,
             {"Vase", "Clock", "Cup", "Bottle", "FruitBowl"},
             5,
             {"Stool", "Plant", "Bin", "Crate", "Urn"},
             2,
             1,
             {"Shelves", "Sideboard", "Sofa Corner", "Clutter"},
             1},
            {"Shop_2",
             "Boutique",
             L,
             85.0f,
             {"Wardrobe", "Bookshelf", "Wardrobe", "Bookshelf"},
             {"Cabinet", "Plant"},
             {"Cabinet", "Lamp"},
             C::Shelves,
             {"Vase", "Urn", "Clock", "Cup", "Vase"},
             5,
             {"Stool", "Urn", "Plant", "Stool"},
             2,
             1,
             {"Rails", "Counter", "Displays", "Pedestals"}},
            {"Garage_2",
             "Workshop",
             L,
             76.0f,
             {"Desk", "Cabinet", "Bookshelf", "Desk"},
             {"Bookshelf", "Barrel"},
             {"Fridge", "Crate"},
             C::Workbench,
             {"Bottle", "Cup", "Clock", "Microwave", "PlateStack"},
             3,
             {"Barrel", "Crate", "Bin", "Stool"},
             2,
             1,
             {"Benches", "Racks", "Work Table", "Scrap"}},
            {"Pub_1",
             "Pub",
             L,
             80.0f,
             {"Cabinet", "Cabinet", "Bookshelf", "Cabinet"},
             {"Barrel", "Barrel", "Barrel"},
             {"Bookshelf", "Barrel"},
             C::Dining,
             {"Bottle", "Cup", "Bottle", "PlateStack", "Bottle"},
             5,
             {"Stool", "Barrel", "Stool", "Crate"},
             2,
             3,
             {"Bar", "Kegs", "Tables", "Stools"}},
            {"Garden_1",
             "Greenhouse",
             L,
             85.0f,
             {"Table", "Cabinet", "Table"},
             {"Lamp", "Barrel"},
             {"Barrel", "Crate"},
             C::Party,
             {"Plant", "Vase", "Plant", "Urn", "Plant"},
             4,
             {"Urn", "Plant", "Barrel", "Urn", "Bin"},
             2,
             2,
             {"Potting Benches", "Water Butts", "Seedlings", "Pots"}},
            {"Office_3",
             "CallCentre",
             L,
             75.0f,
             {"Cabinet", "Bookshelf", "Cabinet"},
             {"Bookshelf", "Plant"},
             {"Cabinet", "Lamp"},
             C::Desks,
             {"Monitor", "Cup", "Clock", "Bottle", "Cup"},
             5,
             {"OfficeChair", "Bin", "Plant", "Crate"},
             2,
             1,
             {"Filing", "Archive", "Phone Desks", "Spare Chairs"}},
            {"Classroom_2",
             "ArtClass",
             L,
             78.0f,
             {"Cabinet", "Bookshelf", "Cabinet"},
             {"Bookshelf", "Urn"},
             {"Cabinet", "Plant"},
             C::Classroom,
             {"Vase", "Urn", "Cup", "Bottle", "Vase", "FruitBowl"},
             4,
             {"Stool", "Urn", "Crate", "Vase", "Stool"},
             2,
             1,
             {"Supplies", "Pottery Shelf", "Easels", "Pots"}},
            {"LivingRoom_4",
             "MusicRoom",
             L,
             82.0f,
             {"Bookshelf", "Cabinet", "Bookshelf"},
             {"Bookshelf", "Armchair"},
             {"Cabinet", "Bookshelf"},
             C::Lounge,
             {"Clock", "Vase", "Urn", "Cup", "Bottle"},
             5,
             {"Stool", "Chair", "Urn", "Crate"},
             2,
             2,
             {"Record Shelves", "Listening Chair", "Sofa", "Cases"},
             1},
            {"Cellar_1",
             "Cellar",
             L,
             85.0f,
             {"Barrel", "Barrel", "Bookshelf", "Barrel", "Barrel"},
             {"Crate", "Barrel", "Lamp"},
             {"Bookshelf", "Barrel"},
             C::Workbench,
             {"Bottle", "Bottle", "Urn", "Vase", "Bottle"},
             5,
             {"Barrel", "Crate", "Barrel", "Urn"},
             2,
             1,
             {"Casks", "Racks", "Tasting Table", "Crates"}},
            {"Bedroom_2",
             "KidsRoom",
             L,
             72.0f,
             {"Bookshelf", "Bed", "Wardrobe"},
             {"Bookshelf"},
             {"Cabinet"},
             C::Dining,
             {"Clock", "Vase", "Cup", "FruitBowl", "Bottle"},
             3,
             {"Crate", "Stool", "Bin", "Crate", "Plant"},
             2,
             0,
             {"Bed and Wardrobe", "Toy Shelves", "Play Table", "Toy Boxes"}},
            {"Bathroom_1",
             "Bathroom",
             L,
             70.0f,
             {"Bathtub", "Cabinet", "Plant"},
             {"Bookshelf", "Cabinet"},
             {"Cabinet", "Bookshelf"},
             C::Islands,
             {"Bottle", "Cup", "Vase", "Bottle", "Urn", "Plant", "Clock"},
             5,
             {"Bin", "Stool", "Plant", "Crate", "Urn", "Lamp", "Barrel"},
             2,
             0,
             {"Bath", "Towel Shelves", "Vanity", "Laundry Pile"}},
            {"Attic_1",
             "Attic",
             L,
             72.0f,
             {"Wardrobe", "Crate", "Armchair", "Crate"},
             {"Bookshelf", "Lamp"},
             {"Wardrobe", "Barrel"},
             C::Workbench,
             {"Clock", "Vase", "Urn", "Bottle", "Cup"},
             5,
             {"Crate", "Barrel", "Stool", "Crate", "Urn"},
             2,
             0,
             {"Old Furniture", "Junk Shelves", "Hobby Table", "Boxes"}},
            {"Kitchen_3",
             "Galley",
             L,
             74.0f,
             {"Fridge", "Cabinet", "Cabinet", "Fridge"},
             {"Cabinet", "Cabinet"},
             {"Cabinet", "Fridge", "Lamp"},
             C::Islands,
             {"Microwave", "Cup", "PlateStack", "Bottle", "Vase", "Cup", "FruitBowl"},
             4,
             {"Stool", "Bin", "Barrel", "Stool", "Crate"},
             2,
             0,
             {"Counter", "Left Counter", "Island", "Pantry"}},
            {"Library_1",
             "Library",
             L,
             76.0f,
             {"Bookshelf", "Bookshelf", "Bookshelf", "Bookshelf", "Bookshelf", "Bookshelf"},
             {"Bookshelf", "Armchair"},
             {"Bookshelf", "Lamp"},
             C::Classroom,
             {"Vase", "Clock", "Urn", "Cup", "Bottle", "Plant"},
             2,
             {"Stool", "Plant", "Chair", "Urn", "Lamp", "Bin", "Crate"},
             2,
             0,
             {"Stacks", "Wall Shelves", "Reading Desks", "Returns"}},
            {"Bedroom_4",
             "HotelRoom",
             L,
             80.0f,
             {"Cabinet", "Lamp", "Wardrobe", "Plant"},
             {"Bed", "Stool"},
             {"Cabinet", "Plant"},
             C::Lounge,
             {"Clock", "Vase", "Bottle", "Cup", "FruitBowl"},
             4,
             {"Crate", "Bin", "Stool", "Plant"},
             2,
             2,
             {"Bed", "Wardrobe", "Lounge", "Luggage"},
             1},
            {"Garage_3",
             "Warehouse",
             L,
             84.0f,
             {"Bookshelf", "Bookshelf", "Crate", "Crate", "Bookshelf", "Bookshelf"},
             {"Crate", "Barrel", "Crate"},
             {"Barrel", "Crate", "Barrel"},
             C::Workbench,
             {"Bottle", "Vase", "Clock", "Cup", "Urn"},
             5,
             {"Crate", "Barrel", "Crate", "Bin"},
             2,
             2,
             {"Racking", "Left Bay", "Packing Table", "Pallets"}},
            {"Classroom_1",
             "Classroom",
             L,
             70.0f,
             {"Bookshelf", "Cabinet", "Desk", "Bookshelf"},
             {"Bookshelf", "Plant"},
             {"Cabinet", "Lamp"},
             C::Classroom,
             {"Clock", "Cup", "Vase", "Bottle", "FruitBowl"},
             5,
             {"Chair", "Bin", "Stool", "Crate"},
             2,
             0,
             {"Teacher's Wall", "Reading Corner", "Pupils' Desks", "Back of the Class"}},
            {"Shop_1",
             "CornerShop",
             L,
             72.0f,
             {"Fridge", "Fridge", "Cabinet", "Cabinet"},
             {"Bookshelf", "Bookshelf"},
             {"Bookshelf", "Fridge"},
             C::Shelves,
             {"Bottle", "Cup", "FruitBowl", "Bottle", "PlateStack", "Vase"},
             4,
             {"Crate", "Barrel", "Crate", "Bin"},
             2,
             0,
             {"Chillers", "Left Aisle", "Shop Shelves", "Deliveries"}},
            // The short list.
            {"Short_Bathroom",
             "SmallBath",
             S,
             65.0f,
             {"Bathtub", "Cabinet"},
             {"Wardrobe", "Bookshelf"},
             {"Cabinet", "Bookshelf"},
             C::Islands,
             {"Bottle", "Cup", "Vase", "Bottle", "Urn", "Clock"},
             4,
             {"Bin", "Stool", "Plant", "Lamp", "Barrel", "Crate", "Chair"},
             2,
             0,
             {"Bath", "Shelf", "Vanity", "Bits"}},
            {"Short_Loft",
             "Loft",
             S,
             65.0f,
             {"Wardrobe", "Bookshelf", "Lamp"},
             {"Bed", "Stool"},
             {"Cabinet", "Bookshelf"},
             C::Lounge,
             {"Clock", "Vase", "Cup", "Bottle"},
             5,
             {"Crate", "Stool", "Plant"},
             2,
             0,
             {"Bed", "Wardrobe", "Sofa", "Boxes"},
             1},
            {"Short_Nursery",
             "Nursery",
             S,
             65.0f,
             {"Bookshelf", "Bed", "Cabinet"},
             {},
             {"Bookshelf"},
             C::Dining,
             {"Clock", "FruitBowl", "Cup", "Vase"},
             2,
             {"Crate", "Stool", "Bin"},
             2,
             0,
             {"Cot Wall", "Shelf", "Play Table", "Toys"}},
            {"Short_Diner",
             "Snackbar",
             S,
             66.0f,
             {"Fridge", "Cabinet", "Cabinet"},
             {"Cabinet", "Lamp"},
             {"Bookshelf", "Cabinet"},
             C::Dining,
             {"PlateStack", "Cup", "Bottle", "FruitBowl"},
             5,
             {"Stool", "Bin", "Barrel"},
             1,
             0,
             {"Counter", "Side Counter", "Table", "Stools"}},
            {"Short_Office",
             "Mailroom",
             S,
             66.0f,
             {"Bookshelf", "Cabinet", "Bookshelf"},
             {},
             {"Cabinet"},
             C::Desks,
             {"Monitor", "Cup", "Clock", "Bottle"},
             5,
             {"Crate", "Crate", "Bin"},
             2,
             0,
             {"Pigeonholes", "Sorting Shelf", "Desks", "Parcels"}},
            {"Short_Garage",
             "Shed",
             S,
             68.0f,
             {"Desk", "Bookshelf", "Barrel"},
             {"Crate"},
             {},
             C::Workbench,
             {"Bottle", "Cup", "Vase", "Clock"},
             5,
             {"Barrel", "Crate", "Bin"},
             2,
             1,
             {"Bench", "Tools", "Potting Table", "Sacks"}},
            {"Short_Garden",
             "Backyard",
             S,
             68.0f,
             {"Table", "Cabinet", "Table"},
             {"Barrel", "Lamp"},
             {},
             C::Party,
             {"Plant", "Bottle", "Cup", "Vase", "FruitBowl", "PlateStack"},
             4,
             {"Urn", "Plant", "Bin", "Chair", "Stool", "Lamp"},
             2,
             1,
             {"Tables", "Water Butt", "Picnic", "Pots"}},
            // The bonus rooms: more to break and more to earn.
            {"Bonus_Patio",
             "Patio",
             B,
             70.0f,
             {"Table", "Cabinet", "Table", "Table"},
             {"Armchair", "Table", "Armchair"},
             {"Armchair", "Table", "Barrel"},
             C::Party,
             {"Vase", "FruitBowl", "PlateStack", "Urn", "Plant"},
             5,
             {"Barrel", "Crate", "Barrel", "Crate", "Urn"},
             2,
             2,
             {"Buffet", "Planters", "Party Table", "Pots"}},
            {"Bonus_Storeroom",
             "Storeroom",
             B,
             70.0f,
             {"Wardrobe", "Bookshelf", "Wardrobe", "Bookshelf", "Wardrobe"},
             {"Bookshelf", "Wardrobe", "Crate", "Crate"},
             {"Bookshelf", "Wardrobe", "Crate", "Crate"},
             C::Shelves,
             {"Vase", "Urn", "Clock", "FruitBowl", "PlateStack"},
             3,
             {"Crate", "Barrel", "Crate", "Barrel", "Stool"},
             2,
             2,
             {"Shelving", "Left Stack", "Sorting Table", "Boxes"}},
            {"Bonus_Toyshop",
             "Toyshop",
             B,
             70.0f,
             {"Wardrobe", "Bookshelf", "Cabinet", "Bookshelf", "Wardrobe"},
             {"Bookshelf", "Wardrobe", "Bookshelf"},
             {"Bookshelf", "Wardrobe", "Bookshelf"},
             C::Shelves,
             {"Clock", "Vase", "FruitBowl", "Urn"},
             3,
             {"Crate", "Stool", "Barrel", "Crate"},
             2,
             2,
             {"Till", "Left Shelves", "Aisle", "Baskets"}},
            {"Bonus_Pantry",
             "Pantry",
             B,
             70.0f,
             {"Fridge", "Wardrobe", "Fridge", "Wardrobe"},
             {"Cabinet", "Fridge", "Cabinet"},
             {"Cabinet", "Fridge", "Cabinet"},
             C::Islands,
             {"PlateStack", "Vase", "Urn", "FruitBowl", "Clock"},
             5,
             {"Barrel", "Crate", "Barrel", "Crate"},
             2,
             2,
             {"Dressers", "China Wall", "Tables", "Jars"}},
        };
        // The people up and about, and the sleepers in the bedrooms.
        using A = Character::Actions;
        // Matched by the exact theme name, so renaming a theme above means renaming it here too; a
        // name without a theme is passed over silently.
        const std::vector<std::pair<std::string, std::vector<A>>> standing = {
            {"Laundry_1", {A::LookingAround}},
            {"Diner_2", {A::LookingAround}},
            {"Office_4", {A::LookingAround}},
            {"Bakery_1", {A::LookingAround}},
            {"Shop_2", {A::LookingAround}},
            {"Pub_1", {A::LookingAround, A::LookingAround}},
            {"Garden_1", {A::SillyDancing}},
            {"Classroom_2", {A::Breakdancing}},
            {"Attic_1", {A::LookingAround}},
            {"Kitchen_3", {A::LookingAround}},
            {"Library_1", {A::LookingAround}},
            {"Short_Diner", {A::LookingAround}},
            {"Short_Office", {A::Breakdancing}},
            {"Bonus_Patio", {A::SillyDancing, A::SillyDancing}},
            {"Bonus_Toyshop", {A::LookingAround}},
        };
        // Each of these themes has a bed along one of its walls, which the sleeper needs. The
        // nursery has a bed but is not listed, so its bed is treated as ordinary furniture.
        const std::vector<std::string> sleepers = {"Bedroom_2", "Bedroom_3", "Bedroom_4",
                                                   "Short_Loft"};
        for (Theme& t : all) {
            for (const auto& [name, actions] : standing)
                if (t.name == name) t.standing = actions;
            // Set for each theme, to false as well, so a value written in the table above would
            // have no effect.
            t.sleeper = std::find(sleepers.begin(), sleepers.end(), t.name) != sleepers.end();
        }
        return all;
    }();
    return themes;
}
