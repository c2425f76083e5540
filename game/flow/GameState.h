#pragma once

#include <cstdint>

// The state of the game, stored as a 32-bit integer.
enum class GameState : int32_t {
    Title = 0,          // title screen shown, level loaded, nothing thrown yet
    InGame = 1,         // level in play; throws and broken props count
    Gameover = 2,       // level failed
    LevelComplete = 3,  // enough props broken; end-of-level screen
    Loading = 4,        // loading screen
};
