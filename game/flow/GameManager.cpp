/*
 * Drives the game's state changes and start-up. Each state method stores the new state and then
 * invokes its event, so listeners already read the new value. Start restores the saved settings,
 * loads the level and enters Title, then leaves remote configuration to whichever comes first, the
 * close of the cross-promotion or a timed fallback. Reset runs its work from a callback of the
 * black fade and ends in Title again.
 */
#include "game/flow/GameManager.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/LoadSceneMode.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/KeyValueStore.h"
#include "game/flow/GameServices.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/LevelManager.h"
#include "game/screens/UIManager.h"
#include "toolkit/core/RunState.h"
#include "toolkit/remote_config/RemoteConfigRegistry.h"

RUBBLE_REGISTER_COMPONENT(GameManager, Component, [](TypeInfo& t) {
    // Its start-up sequence runs after the other managers have subscribed to the game events.
    t.Order(100);
    t.Field("state", &GameManager::state).Field("debug", &GameManager::debug);
})

RUBBLE_REGISTER_METHODS(GameManager, [](MethodTable<GameManager>& m) {
    m.Method("Play", &GameManager::Play).Method("Reset", &GameManager::Reset);
})

void GameManager::Title() {
    state = GameState::Title;
    onTitle.Invoke();
    GameServices::ShowBanner(true);
}

void GameManager::Play() {
    state = GameState::InGame;
    onPlay.Invoke();
}

void GameManager::Gameover() {
    state = GameState::Gameover;
    onGameover.Invoke();
}

void GameManager::LevelComplete() {
    state = GameState::LevelComplete;
    onLevelComplete.Invoke();
}

void GameManager::Loading() {
    state = GameState::Loading;
    onLoading.Invoke();
}

void GameManager::Reset() {
    // The fade may outlive this manager, so the callback holds a Ref and gives up when it no
    // longer resolves.
    Ref<GameManager> self(this);
    auto atFullBlack = [self] {
        GameManager* gm = self.Get();
        if (!gm) return;
        if (gm->_shouldShootInter) {
            // Consumed by this request: the wrapper's pacing decides whether one shows.
            gm->_shouldShootInter = false;
            GameServices::ShowInterstitial("EndLevel", nullptr);
        }
        // Listeners of onReset run while the state is still the old one; Title changes it only
        // afterwards.
        gm->onReset.Invoke();
        gm->Title();
    };
    UIManager* ui = UIManager::instance();
    // Without a UI there is no fade to wait for, so the reset completes before this method
    // returns.
    if (ui)
        ui->FadeBlackScreen(atFullBlack);
    else
        atFullBlack();
}

void GameManager::ShootInterNextReset() {
    // This is a flag and not a count: several calls before a reset still lead to one request.
    _shouldShootInter = true;
}

void GameManager::ToggleMute() {
    _mute = !_mute;
    KeyValueStore::Shared().SetInt(MUTE, _mute ? 1 : 0);
    GameServices::MuteAllChannels(_mute);
}

void GameManager::ToggleHaptics() {
    _haptics = !_haptics;
    KeyValueStore::Shared().SetInt(HAPTICS, _haptics ? 1 : 0);
}

void GameManager::Vibrate(HapticType pHapticType) {
    if (!_haptics) return;
    GameServices::PlayHaptic(pHapticType);
}

void GameManager::OnIntertitialShowed() {
    if (_remoteConfigInitialized) return;
    // Set before the delay starts, so the fallback cannot initialise a second time meanwhile. If
    // the interstitial closes 1.5 s after start-up, the fallback at 2 s does nothing and the
    // configuration starts at 2.5 s.
    _remoteConfigInitialized = true;
    GameServices::DelayedCallRealtime(1.0f, [] { GameServices::InitializeRemoteConfig(); });
    GameServices::ShowBanner(true);
}

void GameManager::Awake() {
    if (!InitSingleton()) return;
    GameServices::InitializeAnalytics();
    Time::SetTargetFrameRate(60);
    GameServices::SetTweenCapacity(1000, 50);
    if (debug) {
        GameServices::SetAdsVerboseLogging(true);
        SceneManager::LoadSceneAsync("Debug", LoadSceneMode::Additive);
    }
}

void GameManager::Start() {
    // Start must not run the sequence for a manager that is not the registered instance, or the
    // level would load twice.
    if (instance() != this) return;
    KeyValueStore& store = KeyValueStore::Shared();
    UIManager* ui = UIManager::instance();
    // With no stored key the sound stays on.
    _mute = store.HasKey(MUTE) && store.GetInt(MUTE, 0) == 1;
    if (ui) ui->UpdateMuteToggle(_mute);
    GameServices::MuteAllChannels(_mute);
    // Haptics default to on, so a missing key counts as true here, the reverse of the mute
    // setting.
    _haptics = !store.HasKey(HAPTICS) || store.GetInt(HAPTICS, 1) == 1;
    if (ui) ui->UpdateHapticsToggle(_haptics);
    // Read before the level design and LoadLevel below, so that both run with the stored flag in
    // place.
    _lvlAbTestValue = store.GetInt(LEVEL_AB_TEST_VALUE, 0) == 1;
    LevelManager* lm = LevelManager::instance();
    if (lm && lm->levelDesign) lm->levelDesign->UpdateABTestLevels(true);
    if (lm) lm->LoadLevel();
    Title();
    Ref<GameManager> self(this);
    GameServices::ShowCrossPromoInterstitial([self] {
        if (GameManager* gm = self.Get()) gm->OnIntertitialShowed();
    });
    GameServices::DelayedCallRealtime(2.0f, [self] {
        if (GameManager* gm = self.Get()) gm->StartupFallback();
    });
}

void GameManager::StartupFallback() {
    // Covers a cross-promotion whose callback has not come within two seconds; the shared flag
    // makes a later callback do nothing.
    if (_remoteConfigInitialized) return;
    _remoteConfigInitialized = true;
    GameServices::InitializeRemoteConfig();
    GameServices::ShowBanner(true);
}

namespace {
// The names are matched by position, so a new state must be inserted at the same place in both
// lists.
[[maybe_unused]] const bool kGameStateNames = EnumRegistry::RegisterSequential<GameState>(
    {"Title", "InGame", "Gameover", "LevelComplete", "Loading"});
}

namespace {
[[maybe_unused]] const bool kRemoteAbTest =
    PellmarkTools::EasyRemoteConfigs::RemoteConfigRegistry::Declare("Lvl_ABTEST", "level A/B flag",
                                                                    &GameManager::_lvlAbTestValue);
// A run starts from the built-in value (the store or the remote value may change it).
[[maybe_unused]] const bool kResetAbTest = PellmarkTools::Core::RunState::OnReset(
    [initial = GameManager::_lvlAbTestValue] { GameManager::_lvlAbTestValue = initial; });
}  // namespace
