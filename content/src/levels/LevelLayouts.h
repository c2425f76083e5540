#pragma once

#include <vector>

#include "content/src/levels/LevelPlan.h"

// The game's levels, laid out in code: long levels in the living room, kitchen and office,
// short ones with fewer props, and bonus rooms packed with small breakables.
class LevelLayouts {
public:
    // Every level, in level-design order within each kind.
    static const std::vector<LevelPlan>& All();
};
