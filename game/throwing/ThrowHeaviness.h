#pragma once

#include <cstdint>

// How heavy a throwable feels; it only chooses the throw sound.
enum class ThrowHeaviness : int32_t {
    Light = 0,
    Medium = 1,
    Heavy = 2,
};
