#pragma once

#include <string>
#include <vector>

#include "content/src/levels/SceneJson.h"
#include "engine/core/Vector3.h"
#include "game/characters/Character.h"
#include "game/destruction/BreakableTypes.h"

struct PropModel;
struct RoomStyle;

// Which list of the level design a level belongs to.
enum class LevelKind { Short, Long, Bonus };

// One prop placed in a level: its kind, group, world position (its base), yaw in degrees, the
// important flag, and the prop it stands on (-1: the floor).
struct PlacedProp {
    std::string kind;
    int group = 0;
    Vector3 position;
    float yaw = 0.0f;
    bool important = false;
    int support = -1;
};

// A person placed in a level: the idle behaviour, where the rig stands on the floor, its yaw in
// degrees (0 faces +Z, away from the player; 180 faces the player) and the prop it sits on
// (-1: none).
struct PlacedCharacter {
    Character::Actions action = Character::Actions::LookingAround;
    Vector3 position;
    float yaw = 180.0f;
    int seat = -1;
};

// A group of props (a BreakableParent) by name and type.
struct PropGroup {
    std::string name;
    BreakableTypes type = BreakableTypes::SmallObject;
};

// A level as data: the room, the completion percentage and the props, placed on the floor or
// on top of other props. It checks itself (overlaps, props outside the room or off their
// support) and writes its scene document.
//
//   LevelPlan p("Kitchen_1", RoomStyle::Kitchen(), LevelKind::Long, 70);
//   p.Group("Dining", BreakableTypes::Furniture);
//   int table = p.Floor("Table", 0, 3.5f, 0, true);
//   p.Group("Dishes", BreakableTypes::SmallObject);
//   p.Row(table, {"Cup", "PlateStack", "Bottle"});
//   int sofa = p.Floor("Sofa", 0, 5.5f, 180.0f);
//   p.SeatedOn(sofa, 0.35f);                                    // a person on the sofa
//   p.Person(Character::Actions::SillyDancing, -1.5f, 4.0f);     // one dancing, facing the player
class LevelPlan {
public:
    LevelPlan(std::string name, const RoomStyle& room, LevelKind kind, float breakPercentage);

    // Starts a group; the props placed next belong to it.
    LevelPlan& Group(const std::string& name, BreakableTypes type);
    // A prop standing on the floor at (x, z) turned by yaw degrees; returns its index.
    int Floor(const std::string& kind, float x, float z, float yaw = 0.0f, bool important = false);
    // A prop standing on the top of the support prop, offset (dx, dz) from the middle of the
    // top in the support's own frame, turned by yaw relative to the support; returns its index.
    int On(int support, const std::string& kind, float dx, float dz, float yaw = 0.0f,
           bool important = false);
    // Props set out evenly along the top of a support (its local X), in order.
    void Row(int support, const std::vector<std::string>& kinds, float dz = 0.0f);
    // A person on the floor at (x, z) doing the behaviour (standing, dancing or asleep on the
    // floor), turned by yaw degrees (180: facing the player); returns its index.
    int Person(Character::Actions action, float x, float z, float yaw = 180.0f);
    // A seated person on a sofa standing on the floor, dx along its seat; returns its index.
    int SeatedOn(int sofa, float dx);
    // A sleeper on a bed standing on the floor, on the back with the head on the pillow (the
    // bed's +Z end); nothing else may stand on that bed's top. Returns its index.
    int LyingOn(int bed);
    // Whether a person doing the behaviour at (x, z) turned by yaw would be inside the room and
    // clear of every prop and person placed so far.
    bool PersonFits(Character::Actions action, float x, float z, float yaw) const;

    const std::string& name() const { return _name; }
    const RoomStyle& room() const { return *_room; }
    LevelKind kind() const { return _kind; }
    float breakPercentage() const { return _breakPercentage; }
    const std::vector<PlacedProp>& props() const { return _props; }
    const std::vector<PropGroup>& groups() const { return _groups; }
    const std::vector<PlacedCharacter>& characters() const { return _characters; }
    // The template a placed prop is an instance of.
    std::string TemplateFor(const PlacedProp& p) const;
    // The coins completing the level pays: what Level adds up over its props' hit points.
    int Coins() const;
    // Every template the level uses, sorted, without repeats.
    std::vector<std::string> Templates() const;
    // What is wrong with the layout, one line each: props overlapping, outside the room, off
    // their support, unknown kinds, groups without members, counts out of range, people in
    // the way of props or outside the room, more than four people.
    std::vector<std::string> Problems() const;
    // The level scene: the root tagged "Level" with Level, the room template, one object per
    // group (BreakableParent) under a "Props" container holding template instances, and the
    // people under a "Characters" container.
    SceneJson::Json SceneDocument() const;

private:
    const PropModel* ModelOf(const std::string& kind) const;
    // What is in the way of a person: the room's edges, props other than its seat, and the
    // people from index firstOther on.
    std::vector<std::string> PersonProblems(const PlacedCharacter& person, size_t firstOther) const;

    std::string _name;
    const RoomStyle* _room;
    LevelKind _kind;
    float _breakPercentage;
    std::vector<PropGroup> _groups;
    std::vector<PlacedProp> _props;
    std::vector<PlacedCharacter> _characters;
    std::vector<std::string> _buildProblems;
};
