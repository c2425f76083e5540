#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The 45 kinds of throwable object. The member names are written into the saved collection
// and into analytics event names, so they are stored data: never rename or reorder them.
enum class ProjectileTypes : int32_t {
    Nokia = 0,
    Anvil = 1,
    Ball = 2,
    Barrel = 3,
    Bomb = 4,
    Boot = 5,
    Brick = 6,
    C4 = 7,
    Clock = 8,
    CRT = 9,
    Dynamite = 10,
    Fireworks = 11,
    Grenade = 12,
    Hammer = 13,
    Iron = 14,
    Ketchup = 15,
    OldPhone = 16,
    Piggybank = 17,
    Plunger = 18,
    Pot = 19,
    Present = 20,
    Pumpkin = 21,
    Shield = 22,
    Sink = 23,
    Spade = 24,
    Stone = 25,
    Tire = 26,
    Toaster = 27,
    Torch = 28,
    Utensil = 29,
    Watermelon = 30,
    Wrench = 31,
    Dumbbell = 32,
    Cake = 33,
    FireExtinquisher = 34,
    Skateboard = 35,
    Crowbar = 36,
    Wilson = 37,
    TheRing = 38,
    Snitch = 39,
    HolyGrenade = 40,
    WaspNest = 41,
    Guitar = 42,
    FlowerPot = 43,
    MiniNuke = 44,
};

// Names and parsing of ProjectileTypes (the names are registered with the enum registry).
class ProjectileTypeNames {
public:
    // Number of members.
    static constexpr int kCount = 45;
    // The member name, letter for letter ("FireExtinquisher"); the number as text for a value
    // that is no member.
    static std::string Name(ProjectileTypes type);
    // Parses an exact member name; false (out untouched) when it is none.
    static bool TryParse(std::string_view name, ProjectileTypes& out);
};
