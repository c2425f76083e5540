#pragma once

#include <vector>

#include "content/src/rooms/RoomStyle.h"

// The further rooms of the level lists, each made from one of the base rooms (its decor and
// prop scheme) with a size, colours, patterns and light of its own: bathrooms, classrooms,
// shops, attics, workshops, patios and more.
class RoomVariants {
public:
    // Every further room, in a fixed order; names are unique among all rooms.
    static const std::vector<RoomStyle>& All();
};
