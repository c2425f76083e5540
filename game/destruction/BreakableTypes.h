#pragma once

#include <cstdint>

// The kind of a prop group; only Furniture changes behaviour (its break sound).
enum class BreakableTypes : int32_t {
    SmallObject = 0,
    Furniture = 1,
    Outside = 2,
    Room = 3,
};
