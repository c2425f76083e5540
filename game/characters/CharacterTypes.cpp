/*
 * Links the character kinds to their text names through one ordered list given to the enum
 * registry, which Name and TryParse then consult in opposite directions. The list is registered
 * during static initialisation, so these lookups belong after that stage.
 */
#include "game/characters/CharacterTypes.h"

#include "engine/core/EnumRegistry.h"

namespace {
// The variable exists for its initialiser, which does the registration. A name's position gives
// its value, counted from 0: "Deadpool" is seventh and so stands for 6, as in the enum. An entry
// inserted or dropped here would shift every later name.
[[maybe_unused]] const bool kRegistered =
    EnumRegistry::RegisterSequential<CharacterTypes>({"Normal",
                                                      "Robber",
                                                      "Boss",
                                                      "Hipster",
                                                      "Pimp",
                                                      "UmimplementedNormal0",
                                                      "Deadpool",
                                                      "Batman",
                                                      "CaptainAmerica",
                                                      "Hogman",
                                                      "Thor",
                                                      "Cyclops",
                                                      "Vampire",
                                                      "Effreet",
                                                      "Void",
                                                      "Scarecrow",
                                                      "WhiteWalker",
                                                      "UnimplementedSpecial1",
                                                      "Homer",
                                                      "Marge",
                                                      "UnimplementedMovies0",
                                                      "UnimplementedMovies1",
                                                      "UnimplementedMovies2",
                                                      "UnimplementedMovies3"});
}  // namespace

std::string CharacterTypeNames::Name(CharacterTypes type) {
    return EnumRegistry::Name(type);
}

bool CharacterTypeNames::TryParse(std::string_view name, CharacterTypes& out) {
    return EnumRegistry::Parse(name, out);
}

bool CharacterTypeNames::IsPlaceholder(CharacterTypes type) {
    // A value that is no member gets its number as text, which matches neither prefix, so the
    // answer is false.
    const std::string name = Name(type);
    // rfind with position 0 can match only at the start. Both spellings are needed, since
    // UmimplementedNormal0 has an m where the others have an n.
    return name.rfind("Unimplemented", 0) == 0 || name.rfind("Umimplemented", 0) == 0;
}
