#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"

// What the benches that play the real game ask of it.
class BenchGame {
public:
    // True once a level is loaded and its title shows with the fade over, as a player sees it
    // when the level is ready to play.
    static bool AtTitle() {
        GameManager* gm = GameManager::instance();
        LevelManager* lm = LevelManager::instance();
        UIManager* ui = UIManager::instance();
        bool black = ui && ui->blackScreen && ui->blackScreen->gameObject().ActiveSelf();
        return gm && lm && lm->loadedLevel() && gm->state == GameState::Title && !black;
    }
};
