#pragma once

#include <functional>

#include "engine/platform/Haptics.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameSingleton.h"
#include "game/flow/GameState.h"

// Owns the game state and its six events, the sound and haptics settings, the start-up
// sequence and the reset between levels. One per main scene, reached through instance().
class GameManager : public GameSingleton<GameManager> {
    RUBBLE_COMPONENT(GameManager)

public:
    // Keys of the persistent store (integers, 1 for true).
    static constexpr const char* LEVEL_AB_TEST_VALUE = "lvlABTEST";
    static constexpr const char* MUTE = "Mute";
    static constexpr const char* HAPTICS = "Haptics";

    // Level A/B flag; the remote setting "Lvl_ABTEST" overrides it.
    static inline bool _lvlAbTestValue = false;

    GameState state = GameState::Title;
    // Turns on the debug start-up (verbose ads logging, the "Debug" scene).
    bool debug = false;

    GameEvent onLoading;
    GameEvent onTitle;
    GameEvent onPlay;
    GameEvent onGameover;
    GameEvent onLevelComplete;
    GameEvent onReset;

    // State operations: set the state first, then invoke the event.
    void Title();
    void Play();
    void Gameover();
    void LevelComplete();
    void Loading();
    // Black transition, then at full black: the end-of-level interstitial when one is due,
    // onReset, then Title.
    void Reset();
    // Marks an end-of-level interstitial as due at the next reset.
    void ShootInterNextReset();
    // Flips the sound setting, stores it and mutes or unmutes every audio channel.
    void ToggleMute();
    // Flips the haptics setting and stores it.
    void ToggleHaptics();
    // Plays the haptic type when haptics are on.
    void Vibrate(HapticType pHapticType);
    // Close callback of the start-up cross-promotion interstitial.
    void OnIntertitialShowed();

    bool mute() const { return _mute; }
    bool haptics() const { return _haptics; }
    bool shouldShootInter() const { return _shouldShootInter; }
    bool remoteConfigInitialized() const { return _remoteConfigInitialized; }

protected:
    void Awake() override;
    void Start() override;

private:
    void StartupFallback();

    bool _shouldShootInter = false;
    bool _mute = false;
    bool _haptics = true;
    bool _remoteConfigInitialized = false;
};
