#pragma once

#include <string>
#include <vector>

#include "content/src/levels/LevelPlan.h"

// Levels laid out from a room theme: furniture along the back and side walls, a centre set
// that fits the room (a dining table, a sofa corner, desks, shop shelves, a workbench, a
// party table), a row or two of clutter in front and, in some, explosive barrels in a group
// of their own. Every small thing stands on a top or the floor; LevelPlan::Problems checks
// the result like any hand-made level.
class ThemedLevels {
public:
    // The centre set of a room.
    enum class Centre { Dining, Lounge, Desks, Classroom, Shelves, Workbench, Party, Islands };

    // One level's theme. Kinds are prop kinds of PropCatalog; tops and clutter are cycled.
    struct Theme {
        std::string name;
        std::string room;
        LevelKind kind = LevelKind::Long;
        float breakPercentage = 70.0f;
        // Floor props along the back wall, left to right, and along the side walls, back to
        // front (turned to face the room).
        std::vector<std::string> back;
        std::vector<std::string> left;
        std::vector<std::string> right;
        Centre centre = Centre::Dining;
        // Small things set on the tops, in turn, at most fill to a top.
        std::vector<std::string> tops;
        int fill = 3;
        // Floor props of the front rows, in turn; stools, crates and barrels get a small thing
        // on top.
        std::vector<std::string> clutter;
        int rows = 2;
        // Explosive barrels among the front rows (0: none), in a group of their own.
        int bombs = 0;
        // Group names: back wall, side walls, centre, front rows.
        std::string groups[4] = {"Back Wall", "Side Walls", "Centre", "Clutter"};
        // People sitting on the sofa of a sofa corner (0 to 2; other centre sets seat none).
        int people = 0;
        // Someone asleep in the room's first bed (whose top then holds nothing else).
        bool sleeper = false;
        // People up and about (looking around, dancing), each in the first free spot behind
        // the front rows, nearest the player and the middle first.
        std::vector<Character::Actions> standing = {};
    };

    // The level a theme lays out (the room must be a known RoomStyle).
    static LevelPlan Build(const Theme& pTheme);
    // The themed levels of the game, in level-design order within each kind.
    static const std::vector<Theme>& Themes();
};
