#pragma once

#include <cstdint>

namespace PellmarkTools::Core::Extensions {

// Helpers on layer masks (one bit per layer).
class LayerMaskX {
public:
    // True when the bit of layer (taken mod 32) is set.
    static bool Contains(uint32_t mask, int layer) {
        return (mask >> (static_cast<unsigned>(layer) & 31u)) & 1u;
    }
};

}  // namespace PellmarkTools::Core::Extensions
