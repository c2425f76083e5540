/*
 * Builds a level step by step as lists of groups, props and people, then checks it and writes it
 * out as a scene document. Group opens a group and later props join the newest one; Floor, On and
 * Row add props, and the index they hand back is what On, Row, SeatedOn and LyingOn take as a
 * support. Bad placements do not stop the build: they are noted in _buildProblems and surface when
 * Problems is called, along with overlaps, overhangs and limits on counts. SceneDocument does not
 * run those checks itself, so a caller has to ask for Problems separately.
 */
#include "content/src/levels/LevelPlan.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/src/characters/CharacterCatalog.h"
#include "content/src/props/PropCatalog.h"
#include "content/src/props/PropModel.h"
#include "content/src/props/PropStyle.h"
#include "content/src/rooms/RoomStyle.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/Quaternion.h"
#include "game/flow/Level.h"

namespace {

using Json = SceneJson::Json;

// Room props stand this far above what carries them, so nothing starts inside anything.
constexpr float kGap = 0.0f;

// Takes an offset from a prop's own frame into the room's; with the yaw negated it goes the other
// way, as the overhang check in Problems does.
Vector3 Turn(const Vector3& v, float yaw) {
    return Quaternion::Euler(0.0f, yaw, 0.0f) * v;
}

// A prop's footprint as an oriented rectangle on the floor plan plus its height interval.
struct Footprint {
    // Only x and z matter here: Overlap drops the height difference and the room checks ignore y.
    Vector3 centre;
    Vector3 u, v;
    // Half sizes along u and v, so a prop 1.0 wide has eu = 0.5.
    float eu = 0.0f, ev = 0.0f;
    float y0 = 0.0f, y1 = 0.0f;
};

// The model's bounds need not be centred on its origin, so the offset of their middle is turned
// with the prop before it is added. Yaw leaves heights alone, which is why y0 and y1 need no
// turning.
Footprint FootprintOf(const PlacedProp& p, const PropModel& m) {
    Footprint f;
    Vector3 c = m.bounds.center;
    f.centre = p.position + Turn({c.x, 0.0f, c.z}, p.yaw);
    f.u = Turn(Vector3::Right(), p.yaw);
    f.v = Turn(Vector3::Forward(), p.yaw);
    f.eu = m.bounds.extents.x;
    f.ev = m.bounds.extents.z;
    f.y0 = p.position.y + m.bounds.Min().y;
    f.y1 = p.position.y + m.bounds.Max().y;
    return f;
}

// Separating-axis test of two footprints that must overlap by more than tolerance to count.
bool Overlap(const Footprint& a, const Footprint& b, float tolerance) {
    // Heights come first: a prop resting exactly on another shares no height with it, so the pair
    // passes whatever the floor plan says.
    if (std::min(a.y1, b.y1) - std::max(a.y0, b.y0) <= tolerance) return false;
    Vector3 d = b.centre - a.centre;
    d.y = 0.0f;
    // The edge directions of both rectangles are the only axes that need testing; a gap along one
    // of them proves the two apart.
    for (const Vector3& n : {a.u, a.v, b.u, b.v}) {
        // Half the length of each rectangle's shadow on n. With half sizes 0.5 and 0.2 and n at 45
        // degrees to both edges, that is 0.5 * 0.707 + 0.2 * 0.707, about 0.495.
        float ra = a.eu * std::fabs(Vector3::Dot(a.u, n)) + a.ev * std::fabs(Vector3::Dot(a.v, n));
        float rb = b.eu * std::fabs(Vector3::Dot(b.u, n)) + b.ev * std::fabs(Vector3::Dot(b.v, n));
        // The comparison includes equality, so with zero tolerance rectangles that just touch do
        // not overlap: half sizes 0.5 and 0.25 with centres 0.75 apart count as clear.
        if (std::fabs(Vector3::Dot(d, n)) >= ra + rb - tolerance) return false;
    }
    return true;
}

// The four floor-plan corners of a footprint.
std::vector<Vector3> Corners(const Footprint& f) {
    // The order is not a walk round the edge: the second and third corners are diagonal to each
    // other. The callers test corners one by one, so this does not matter to them.
    std::vector<Vector3> out;
    for (float su : {-1.0f, 1.0f})
        for (float sv : {-1.0f, 1.0f})
            out.push_back(f.centre + f.u * (su * f.eu) + f.v * (sv * f.ev));
    return out;
}

// The top of a sofa's seat, where a seated person's clip puts them.
constexpr float kSeatHeight = 0.55f;
// A sleeper's rig stands this far above the bed's top: the lying clip's lowest collider (the
// head) then starts clear of the bed's box, so nothing pushes the bed when the people turn solid.
constexpr float kBedClearance = 0.02f;

// The floor plan a person takes in the behaviour (arms swinging, legs out, lying down).
Footprint PersonPrint(const PlacedCharacter& c) {
    Footprint f;
    f.u = Turn(Vector3::Right(), c.yaw);
    f.v = Turn(Vector3::Forward(), c.yaw);
    f.centre = c.position;
    // The default is a standing person, 0.6 square and 1.9 tall; the cases below change only what
    // differs.
    f.eu = f.ev = 0.3f;
    f.y0 = c.position.y;
    f.y1 = c.position.y + 1.9f;
    switch (c.action) {
        case Character::Actions::SillyDancing:
        case Character::Actions::Breakdancing:
            f.eu = f.ev = 0.55f;
            break;
        case Character::Actions::Sleeping:
            f.eu = 0.4f;
            f.ev = 1.0f;
            // A sleeper's position is already on top of the bed, so the height is counted from
            // there.
            f.y1 = c.position.y + 0.45f;
            break;
        case Character::Actions::Sitting:
            // Knees and shins reach out in front of the seat.
            f.centre = c.position + f.v * 0.2f;
            // With the centre moved 0.2 forward, the print runs from 0.25 behind the hips to 0.65
            // in front. Starting 0.05 above the floor lets something that flat lie under the feet.
            f.ev = 0.45f;
            f.y0 = c.position.y + 0.05f;
            f.y1 = c.position.y + 1.5f;
            break;
        case Character::Actions::LookingAround:
            break;
    }
    return f;
}

// fmod keeps the sign of its input, so negative angles need a full turn added: -90 becomes 270,
// and 540 becomes 180.
float NormalYaw(float yaw) {
    float y = std::fmod(yaw, 360.0f);
    return y < 0.0f ? y + 360.0f : y;
}

const char* KindName(LevelKind k) {
    return k == LevelKind::Short ? "short" : k == LevelKind::Long ? "long" : "bonus";
}

}  // namespace

// Keeps the address of the room, not a copy, so the RoomStyle must outlive the plan.
LevelPlan::LevelPlan(std::string name, const RoomStyle& room, LevelKind kind, float breakPercentage)
    : _name(std::move(name)), _room(&room), _kind(kind), _breakPercentage(breakPercentage) {}

// Starts a new group even if the name was used before, and props cannot be added to an earlier one
// afterwards. Returns the plan so that calls can be chained.
LevelPlan& LevelPlan::Group(const std::string& name, BreakableTypes type) {
    _groups.push_back({name, type});
    return *this;
}

// The kind is not checked here; an unknown one is stored and reported by Problems. The index
// returned stays valid because props are only appended.
int LevelPlan::Floor(const std::string& kind, float x, float z, float yaw, bool important) {
    // Makes sure there is a group to join, so p.group is a valid index when Problems counts
    // members.
    if (_groups.empty()) Group("Props", BreakableTypes::SmallObject);
    PlacedProp p;
    p.kind = kind;
    p.group = static_cast<int>(_groups.size()) - 1;
    p.position = {x, kGap, z};
    p.yaw = yaw;
    p.important = important;
    _props.push_back(p);
    return static_cast<int>(_props.size()) - 1;
}

// dx and dz are measured from the middle of the support's first surface, in the support's own
// frame, and yaw is added to the support's. For a support at (2, 0, 3) with yaw 180 and a top
// centred at (0, 0.75, 0), dx = 0.5 puts the prop at (1.5, 0.75, 3). When the support is unusable
// the prop goes on the floor instead, so the caller still gets a valid index.
int LevelPlan::On(int support, const std::string& kind, float dx, float dz, float yaw,
                  bool important) {
    if (support < 0 || support >= static_cast<int>(_props.size())) {
        _buildProblems.push_back(kind + ": placed on a support that does not exist");
        return Floor(kind, 0, 0, yaw, important);
    }
    // A copy, not a reference: Floor appends to _props below, which may move the elements, and
    // base is read after that.
    const PlacedProp base = _props[static_cast<size_t>(support)];
    const PropModel* m = ModelOf(base.kind);
    if (!m || m->surfaces.empty()) {
        _buildProblems.push_back(kind + ": placed on " + base.kind +
                                 ", which has no top to stand on");
        return Floor(kind, base.position.x, base.position.z, yaw, important);
    }
    const PropSurface& top = m->surfaces.front();
    // Tests just the prop's origin, with a little slack for rounding; Problems later tests the
    // whole footprint. The surface's size.y is its depth along z. A prop that fails is noted but
    // still placed.
    if (std::fabs(dx) > top.size.x * 0.5f + 1e-4f || std::fabs(dz) > top.size.y * 0.5f + 1e-4f)
        _buildProblems.push_back(kind + ": placed off the top of " + base.kind);
    // Floor supplies the index and the group; its position is a placeholder, overwritten next.
    int index = Floor(kind, 0, 0, base.yaw + yaw, important);
    PlacedProp& p = _props[static_cast<size_t>(index)];
    p.position =
        base.position + Turn({top.center.x + dx, top.center.y + kGap, top.center.z + dz}, base.yaw);
    // Set last, so Problems skips the overlap test for this pair and checks for overhang instead.
    p.support = support;
    return index;
}

// Lays the props side by side along the support's width with equal gaps between them and at both
// ends. On a top 2.0 wide, widths 0.4, 0.2 and 0.4 leave 1.0 for four gaps of 0.25, which puts
// their middles at -0.55, 0 and 0.55.
void LevelPlan::Row(int support, const std::vector<std::string>& kinds, float dz) {
    if (support < 0 || support >= static_cast<int>(_props.size()) || kinds.empty()) return;
    const PropModel* m = ModelOf(_props[static_cast<size_t>(support)].kind);
    if (!m || m->surfaces.empty()) {
        _buildProblems.push_back("a row on " + _props[static_cast<size_t>(support)].kind +
                                 ", which has no top");
        return;
    }
    float width = m->surfaces.front().size.x;
    std::vector<float> widths;
    float total = 0.0f;
    for (const std::string& k : kinds) {
        const PropModel* km = ModelOf(k);
        float w = km ? km->bounds.Size().x : 0.2f;
        widths.push_back(w);
        total += w;
    }
    float space = (width - total) / static_cast<float>(kinds.size() + 1);
    if (space < 0.0f) {
        _buildProblems.push_back("the row on " + _props[static_cast<size_t>(support)].kind +
                                 " is wider than its top");
        // With no gaps the props touch, and the row starts at the left end and runs over the right
        // one.
        space = 0.0f;
    }
    float x = -width * 0.5f + space;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const PropModel* km = ModelOf(kinds[i]);
        // On places a prop's origin, while the slot is meant for the middle of its bounds. If the
        // bounds are centred at x = 0.1, a slot middle of 0.55 needs the origin at 0.45.
        float offset = km ? km->bounds.center.x : 0.0f;
        On(support, kinds[i], x + widths[i] * 0.5f - offset, dz);
        x += widths[i] + space;
    }
}

int LevelPlan::Person(Character::Actions action, float x, float z, float yaw) {
    if (action == Character::Actions::Sitting)
        _buildProblems.push_back("a seated person needs a seat: use SeatedOn");
    // A seat of -1 matches no prop index, so PersonProblems exempts no prop from the collision
    // test.
    _characters.push_back({action, {x, 0.0f, z}, yaw, -1});
    return static_cast<int>(_characters.size()) - 1;
}

// dx runs along the seat from its middle. If the seat is refused, the person is still added,
// without a worked-out position, so the returned index is valid.
int LevelPlan::SeatedOn(int sofa, float dx) {
    PlacedCharacter c;
    c.action = Character::Actions::Sitting;
    const PlacedProp* seat = sofa >= 0 && sofa < static_cast<int>(_props.size())
                                 ? &_props[static_cast<size_t>(sofa)]
                                 : nullptr;
    const PropModel* m = seat ? ModelOf(seat->kind) : nullptr;
    // A sofa is recognised by its height, not its kind: the first surface must lie within 0.03 of
    // kSeatHeight, roughly 0.52 to 0.58.
    if (!seat || !m || m->surfaces.empty() || seat->support >= 0 ||
        std::fabs(m->surfaces.front().center.y - kSeatHeight) > 0.03f) {
        _buildProblems.push_back("a seated person is not on a sofa standing on the floor");
        _characters.push_back(c);
        return static_cast<int>(_characters.size()) - 1;
    }
    const PropSurface& top = m->surfaces.front();
    // Keeps the hips at least 0.25 from either end, so a seat 2.0 wide takes dx from -0.75 to
    // 0.75.
    if (std::fabs(dx) > top.size.x * 0.5f - 0.25f)
        _buildProblems.push_back("a seated person sits off the end of the " + seat->kind);
    // The seat faces the prop's -Z; the person faces out of it, hips over the seat's middle.
    c.position = seat->position + Turn({top.center.x + dx, 0.0f, top.center.z}, seat->yaw);
    // The rig stays at floor level because the sitting clip itself puts the body at seat height.
    c.position.y = 0.0f;
    c.yaw = seat->yaw + 180.0f;
    // Exempts this prop from the collision test, which the person's print would otherwise fail.
    c.seat = sofa;
    _characters.push_back(c);
    return static_cast<int>(_characters.size()) - 1;
}

// Takes the bed's middle from its bounds and its height from its first surface. A refused bed
// still yields a person and a valid index, as in SeatedOn.
int LevelPlan::LyingOn(int bed) {
    PlacedCharacter c;
    c.action = Character::Actions::Sleeping;
    const PlacedProp* b = bed >= 0 && bed < static_cast<int>(_props.size())
                              ? &_props[static_cast<size_t>(bed)]
                              : nullptr;
    const PropModel* m = b ? ModelOf(b->kind) : nullptr;
    if (!b || !m || b->kind != "Bed" || b->support >= 0 || m->surfaces.empty()) {
        _buildProblems.push_back("a sleeper is not on a bed standing on the floor");
        _characters.push_back(c);
        return static_cast<int>(_characters.size()) - 1;
    }
    // The lying clip puts the head towards the rig's -Z, so the rig is turned half round from
    // the bed; the hips over the middle of its length leave the head clear of the headboard.
    c.position = b->position + Turn({m->bounds.center.x, 0.0f, m->bounds.center.z}, b->yaw);
    c.position.y = b->position.y + m->surfaces.front().center.y + kBedClearance;
    c.yaw = b->yaw + 180.0f;
    c.seat = bed;
    _characters.push_back(c);
    return static_cast<int>(_characters.size()) - 1;
}

// Tries a spot without adding anyone. The answer covers what has been placed so far, so props
// added later can make it out of date.
bool LevelPlan::PersonFits(Character::Actions action, float x, float z, float yaw) const {
    PlacedCharacter c;
    c.action = action;
    c.position = {x, 0.0f, z};
    c.yaw = yaw;
    return PersonProblems(c, 0).empty();
}

// People before firstOther are not compared. Problems passes the person's own index plus one, so a
// pair is reported once and nobody is tested against themselves.
std::vector<std::string> LevelPlan::PersonProblems(const PlacedCharacter& person,
                                                   size_t firstOther) const {
    std::vector<std::string> out;
    const float hw = _room->width * 0.5f;
    const Footprint f = PersonPrint(person);
    // The room spans x from -hw to hw and z from 0 to its depth. One corner outside is enough,
    // hence the break.
    for (const Vector3& corner : Corners(f))
        if (corner.x < -hw || corner.x > hw || corner.z < 0.0f || corner.z > _room->depth) {
            out.push_back("reaches outside the room");
            break;
        }
    for (size_t i = 0; i < _props.size(); ++i) {
        const PropModel* m = ModelOf(_props[i].kind);
        if (m && static_cast<int>(i) != person.seat && Overlap(f, FootprintOf(_props[i], *m), 0.0f))
            out.push_back("stands in the way of " + _props[i].kind + " #" + std::to_string(i));
    }
    for (size_t o = firstOther; o < _characters.size(); ++o)
        if (Overlap(f, PersonPrint(_characters[o]), 0.0f))
            out.push_back("is in the way of person #" + std::to_string(o));
    return out;
}

std::string LevelPlan::TemplateFor(const PlacedProp& p) const {
    return _room->props->TemplateName(p.kind) + (p.important ? "-Important" : "");
}

int LevelPlan::Coins() const {
    int coins = 0;
    for (const PlacedProp& p : _props)
        if (const PropModel* m = ModelOf(p.kind)) coins += Level::CoinsFor(m->hitpoints);
    return coins;
}

// The set drops repeats and sorts the names, so the result does not depend on the order of
// placement.
std::vector<std::string> LevelPlan::Templates() const {
    std::set<std::string> names;
    for (const PlacedProp& p : _props) names.insert(TemplateFor(p));
    names.insert(_room->TemplateName());
    return {names.begin(), names.end()};
}

// An empty result means that no check failed. Nothing is stored, so it can be called again after
// more props are added.
std::vector<std::string> LevelPlan::Problems() const {
    std::vector<std::string> out = _buildProblems;
    auto label = [&](size_t i) { return _props[i].kind + " #" + std::to_string(i); };
    std::vector<Footprint> prints(_props.size());
    // Props without a model keep an empty footprint, so this flag leaves them out of the geometry
    // checks.
    std::vector<bool> known(_props.size(), false);
    for (size_t i = 0; i < _props.size(); ++i) {
        const PropModel* m = ModelOf(_props[i].kind);
        if (!m) {
            out.push_back(label(i) + ": unknown prop kind");
            continue;
        }
        known[i] = true;
        prints[i] = FootprintOf(_props[i], *m);
    }
    const float hw = _room->width * 0.5f;
    for (size_t i = 0; i < _props.size(); ++i) {
        if (!known[i]) continue;
        for (size_t j = i + 1; j < _props.size(); ++j) {
            // A prop is excused only from its direct support; in a stack of three, the top and
            // bottom ones are still compared.
            if (!known[j] || _props[j].support == static_cast<int>(i) ||
                _props[i].support == static_cast<int>(j))
                continue;
            // Half a centimetre of overlap is let through, so neighbours that touch are not
            // reported over rounding.
            if (Overlap(prints[i], prints[j], 0.005f))
                out.push_back(label(i) + " overlaps " + label(j));
        }
        for (const Vector3& c : Corners(prints[i]))
            if (c.x < -hw - 0.01f || c.x > hw + 0.01f || c.z < 0.0f || c.z > _room->depth + 0.01f) {
                out.push_back(label(i) + " reaches outside the room");
                break;
            }
        int s = _props[i].support;
        if (s >= 0 && known[static_cast<size_t>(s)]) {
            const PropModel* sm = ModelOf(_props[static_cast<size_t>(s)].kind);
            // On sets support only after finding a surface on the model, so front() has something
            // to return.
            const PropSurface& top = sm->surfaces.front();
            const PlacedProp& base = _props[static_cast<size_t>(s)];
            for (const Vector3& c : Corners(prints[i])) {
                // Undoes the support's position and yaw, which gives the corner relative to the
                // middle of the top. On a top 1.0 wide, local.x may then reach 0.56 either way.
                Vector3 local = Turn(c - base.position, -base.yaw) - top.center;
                // Up to a few centimetres of overhang is fine; more and the prop would tip.
                if (std::fabs(local.x) > top.size.x * 0.5f + 0.06f ||
                    std::fabs(local.z) > top.size.y * 0.5f + 0.06f) {
                    out.push_back(label(i) + " hangs off the top of " +
                                  label(static_cast<size_t>(s)));
                    break;
                }
            }
        }
    }
    std::vector<int> members(_groups.size(), 0);
    int important = 0;
    for (const PlacedProp& p : _props) {
        ++members[static_cast<size_t>(p.group)];
        if (p.important) ++important;
    }
    for (size_t g = 0; g < _groups.size(); ++g)
        if (members[g] == 0) out.push_back("group " + _groups[g].name + " has no props");
    if (important == 0) out.push_back("no prop is important, so no group ever cascades");
    int n = static_cast<int>(_props.size());
    // Long and bonus levels share the upper limit of 120.
    int hi = _kind == LevelKind::Short ? 60 : 120;
    if (n < 40 || n > hi)
        out.push_back(std::to_string(n) + " props; a " + KindName(_kind) + " level has 40-" +
                      std::to_string(hi));
    std::set<std::string> kinds;
    for (const PlacedProp& p : _props) kinds.insert(p.kind);
    if (kinds.size() < 15)
        out.push_back(std::to_string(kinds.size()) + " prop kinds; a level has at least 15");
    if (_breakPercentage < 35.0f || _breakPercentage > 85.0f)
        out.push_back("breakPercentage outside 35-85");
    if (_characters.size() > 4) out.push_back("more than four people");
    for (size_t c = 0; c < _characters.size(); ++c) {
        const PlacedCharacter& person = _characters[c];
        const std::string who =
            Character::ActionName(person.action) + " person #" + std::to_string(c);
        for (const std::string& line : PersonProblems(person, c + 1))
            out.push_back(who + " " + line);
    }
    // Done last so that build problems and later findings alike carry the level's name.
    for (std::string& line : out) line = _name + ": " + line;
    return out;
}

SceneJson::Json LevelPlan::SceneDocument() const {
    Json root = SceneJson::Object("Level_" + _name, 1);
    root["tag"] = "Level";
    Json level = SceneJson::Component("Level");
    level["breakPercentage"] = SceneJson::Number(_breakPercentage);
    // Must match the id given to the Props object below, since this is how the Level component
    // finds it.
    level["propsContainer"] = SceneJson::Ref(2);
    SceneJson::AddComponent(root, std::move(level));
    Json room = Json::object();
    room["template"] = _room->TemplateName();
    SceneJson::AddChild(root, std::move(room));
    Json container = SceneJson::Object("Props", 2);
    for (size_t g = 0; g < _groups.size(); ++g) {
        Json group = SceneJson::Object(_groups[g].name);
        Json parent = SceneJson::Component("BreakableParent");
        parent["breakableType"] = EnumRegistry::Name(_groups[g].type);
        SceneJson::AddComponent(group, std::move(parent));
        // Scanning the full list for every group keeps the props of a group in the order they were
        // added.
        for (const PlacedProp& p : _props) {
            if (p.group != static_cast<int>(g)) continue;
            Json instance = Json::object();
            instance["template"] = TemplateFor(p);
            instance["position"] = SceneJson::Vec(p.position);
            // Stored yaws can lie outside a single turn, since On adds angles and SeatedOn and
            // LyingOn add 180; they are folded back here.
            instance["rotation"] = SceneJson::Vec({0.0f, NormalYaw(p.yaw), 0.0f});
            SceneJson::AddChild(group, std::move(instance));
        }
        SceneJson::AddChild(container, std::move(group));
    }
    SceneJson::AddChild(root, std::move(container));
    if (!_characters.empty()) {
        Json people = SceneJson::Object("Characters");
        for (const PlacedCharacter& c : _characters) {
            Json instance = Json::object();
            instance["template"] = CharacterCatalog::TemplateName(c.action);
            instance["position"] = SceneJson::Vec(c.position);
            instance["rotation"] = SceneJson::Vec({0.0f, NormalYaw(c.yaw), 0.0f});
            SceneJson::AddChild(people, std::move(instance));
        }
        SceneJson::AddChild(root, std::move(people));
    }
    Json doc = Json::object();
    // The list copies root, so its children must be attached before this point.
    doc["objects"] = Json::array({root});
    return doc;
}

// Looks the kind up in the room's own prop style. Callers check for null, which Problems reports
// as an unknown kind.
const PropModel* LevelPlan::ModelOf(const std::string& kind) const {
    return PropCatalog::Model(kind, *_room->props);
}
