#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The 24 character kinds. The member names are written into the saved collection and into
// analytics event names, so they are stored data: never rename or reorder them (the odd
// "UmimplementedNormal0" included).
enum class CharacterTypes : int32_t {
    Normal = 0,
    Robber = 1,
    Boss = 2,
    Hipster = 3,
    Pimp = 4,
    UmimplementedNormal0 = 5,
    Deadpool = 6,
    Batman = 7,
    CaptainAmerica = 8,
    Hogman = 9,
    Thor = 10,
    Cyclops = 11,
    Vampire = 12,
    Effreet = 13,
    Void = 14,
    Scarecrow = 15,
    WhiteWalker = 16,
    UnimplementedSpecial1 = 17,
    Homer = 18,
    Marge = 19,
    UnimplementedMovies0 = 20,
    UnimplementedMovies1 = 21,
    UnimplementedMovies2 = 22,
    UnimplementedMovies3 = 23,
};

// Names and parsing of CharacterTypes (the names are registered with the enum registry).
class CharacterTypeNames {
public:
    // Number of members.
    static constexpr int kCount = 24;
    // The member name, letter for letter; the number as text for a value that is no member.
    static std::string Name(CharacterTypes type);
    // Parses an exact member name; false (out untouched) when it is none.
    static bool TryParse(std::string_view name, CharacterTypes& out);
    // True for the kinds that have no model of their own ("Unimplemented…", "Umimplemented…").
    static bool IsPlaceholder(CharacterTypes type);
};
