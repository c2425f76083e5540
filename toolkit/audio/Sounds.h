#pragma once

#include <cstdint>

namespace PellmarkTools::AudioManager {

// The sound enumerations of the game. A sound is named by a value of one of them and found by
// the member's name alone (compared with each sound's ID), so the sound assets carry these
// seven IDs and each sound's channel is its member of Channels. The member names are registered
// with the engine's enumeration registry (scene files and lookups use them).

// The channels of the audio manager.
enum class Channels : int32_t {
    SFX_Explosion = 0,
    SFX_FurnitureBreak = 1,
    SFX_SmallBreak = 2,
    SFX_Impact = 3,
    SFX_Throw = 4,
};

// The sounds of the SFX_Explosion channel.
enum class SFX_Explosion : int32_t { Explosion = 0 };
// The sounds of the SFX_FurnitureBreak channel.
enum class SFX_FurnitureBreak : int32_t { Furniture_Break = 0 };
// The sounds of the SFX_SmallBreak channel.
enum class SFX_SmallBreak : int32_t { Small_Object_Break = 0 };
// The sounds of the SFX_Impact channel.
enum class SFX_Impact : int32_t { Impact = 0 };
// The sounds of the SFX_Throw channel.
enum class SFX_Throw : int32_t { Throw_Heavy = 0, Throw_Light = 1, Throw_Medium = 2 };

}  // namespace PellmarkTools::AudioManager
