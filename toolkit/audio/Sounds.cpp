/*
 * Registers the member names of the sound enumerations with the engine during static
 * initialisation, before any lookup by name.
 */
#include "toolkit/audio/Sounds.h"

#include "engine/core/EnumRegistry.h"

namespace PellmarkTools::AudioManager {

namespace {

// Names must stand in the order of the enum values: Throw_Medium is third, for value 2. The &&
// chain stops at the first registration that returns false.
[[maybe_unused]] const bool kSoundsRegistered =
    EnumRegistry::RegisterSequential<Channels>(
        {"SFX_Explosion", "SFX_FurnitureBreak", "SFX_SmallBreak", "SFX_Impact", "SFX_Throw"}) &&
    EnumRegistry::RegisterSequential<SFX_Explosion>({"Explosion"}) &&
    EnumRegistry::RegisterSequential<SFX_FurnitureBreak>({"Furniture_Break"}) &&
    EnumRegistry::RegisterSequential<SFX_SmallBreak>({"Small_Object_Break"}) &&
    EnumRegistry::RegisterSequential<SFX_Impact>({"Impact"}) &&
    EnumRegistry::RegisterSequential<SFX_Throw>({"Throw_Heavy", "Throw_Light", "Throw_Medium"});

}  // namespace

}  // namespace PellmarkTools::AudioManager
