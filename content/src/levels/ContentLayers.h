#pragma once

// The object layers the generated content uses. The main scene's aiming ray and throw masks
// are made of these: props (and their pieces) on kProps, the room shell on kRoom.
struct ContentLayers {
    static constexpr int kProps = 8;
    static constexpr int kRoom = 9;
    // People (every bone of their ragdolls).
    static constexpr int kCharacters = 10;
    // Masks of one layer each, for layer-mask fields.
    static constexpr unsigned kPropsMask = 1u << kProps;
    static constexpr unsigned kRoomMask = 1u << kRoom;
    static constexpr unsigned kCharactersMask = 1u << kCharacters;
};
