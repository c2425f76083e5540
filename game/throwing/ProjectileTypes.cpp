/*
 * Registers the throwable kinds' names with the enum registry and forwards naming and parsing to
 * it.
 */
#include "game/throwing/ProjectileTypes.h"

#include "engine/core/EnumRegistry.h"

namespace {
// Initialising this otherwise unread constant runs the registration during static initialisation.
// The list follows the enum from 0, so "Dynamite", eleventh here, belongs to value 10; a new kind
// must take the same place in both.
[[maybe_unused]] const bool kProjectileTypesRegistered =
    EnumRegistry::RegisterSequential<ProjectileTypes>(
        {"Nokia",       "Anvil",     "Ball",      "Barrel",    "Bomb",
         "Boot",        "Brick",     "C4",        "Clock",     "CRT",
         "Dynamite",    "Fireworks", "Grenade",   "Hammer",    "Iron",
         "Ketchup",     "OldPhone",  "Piggybank", "Plunger",   "Pot",
         "Present",     "Pumpkin",   "Shield",    "Sink",      "Spade",
         "Stone",       "Tire",      "Toaster",   "Torch",     "Utensil",
         "Watermelon",  "Wrench",    "Dumbbell",  "Cake",      "FireExtinquisher",
         "Skateboard",  "Crowbar",   "Wilson",    "TheRing",   "Snitch",
         "HolyGrenade", "WaspNest",  "Guitar",    "FlowerPot", "MiniNuke"});
}  // namespace

std::string ProjectileTypeNames::Name(ProjectileTypes type) {
    return EnumRegistry::Name(type);
}

bool ProjectileTypeNames::TryParse(std::string_view name, ProjectileTypes& out) {
    return EnumRegistry::Parse(name, out);
}
