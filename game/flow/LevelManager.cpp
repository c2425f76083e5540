/*
 * Runs the level cycle: it picks a scene from the active or the bonus list, loads it, dresses its
 * room, times and counts the play, then pays out and advances. LoadLevel only requests the scene,
 * and OnSceneLoaded finishes the work once it arrives; Reset unloads it and queues the next
 * LoadLevel. Awake restores the saved counters before Start hooks the handlers to the game's
 * events. Members in memory are changed first and the key-value store follows, with a completion
 * written as one batch. Analytics events go through the handle of the last prepared level and are
 * dropped while there is none.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/KeyValueBatch.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Texture.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameServices.h"
#include "game/flow/Level.h"
#include "game/flow/LevelDesign.h"
#include "game/flow/Room.h"
#include "game/screens/UIManager.h"
#include "sdk/pellmark/ILevel.h"
#include "toolkit/core/RunState.h"
#include "toolkit/remote_config/RemoteConfigRegistry.h"

RUBBLE_REGISTER_COMPONENT(LevelManager, Component, [](TypeInfo& t) {
    // These strings are the names that serialized data is matched by, so they keep their spelling
    // even where it is odd. A value given for coins does not last, as Awake replaces it with the
    // stored wallet.
    t.Field("levelDesign", &LevelManager::levelDesign)
        .Field("levelContainer", &LevelManager::levelContainer)
        .Field("bonusLevelInterval", &LevelManager::bonusLevelInterval)
        .Field("squareCrossPromoStartAtLevel", &LevelManager::squareCrossPromoStartAtLevel)
        .Field("squareCrossePromoLevelInterval", &LevelManager::squareCrossePromoLevelInterval)
        .Field("ratingPopupShowsAtLevel", &LevelManager::ratingPopupShowsAtLevel)
        .Field("coins", &LevelManager::coins)
        .Field("floorTextures", &LevelManager::floorTextures)
        .Field("wallsTextures", &LevelManager::wallsTextures)
        .Field("ceilingTextures", &LevelManager::ceilingTextures);
})

namespace {

KeyValueStore& ProgressStore() {
    return KeyValueStore::Shared();
}

// a + b, held to [lo, hi] instead of overflowing.
int AddClamped(int a, int b, int lo, int hi) {
    // The sum is taken in 64 bits, where two ints cannot overflow, and only then clamped: INT_MAX
    // + 1 with an upper bound of INT_MAX stays INT_MAX.
    std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    return static_cast<int>(std::clamp<std::int64_t>(sum, lo, hi));
}

// The stored integer under key, held to [lo, hi]: a value outside (written by another build, a
// damaged file, a hand edit) is logged and read as the nearest bound.
int ReadClamped(KeyValueStore& store, const char* key, int defaultValue, int lo, int hi) {
    // Only the returned value is corrected; the store keeps the bad one until that key is next
    // written. A stored displayed number of 0, for example, reads as 1.
    int value = store.GetInt(key, defaultValue);
    if (value >= lo && value <= hi) return value;
    int clamped = std::clamp(value, lo, hi);
    Log::Warning(Format("LevelManager: the stored \"{0}\" of {1} is out of range; read as {2}", key,
                        value, clamped));
    return clamped;
}

constexpr int kIntMax = std::numeric_limits<int>::max();

std::shared_ptr<Texture> Draw(const std::vector<std::shared_ptr<Texture>>& list) {
    if (list.empty()) return nullptr;
    // The list's size is passed as the upper bound, so the index is valid only as long as Range
    // excludes that bound.
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

Level* LevelManager::loadedLevel() const {
    return _loadedLevel.Get();
}

// A design fresh from its loader has an empty active list, so UpdateABTestLevels must have run on
// it before this call; otherwise a normal level ends in the empty-list error below.
void LevelManager::LoadLevel() {
    if (!levelDesign) {
        Log::Error("LevelManager: no level design set");
        return;
    }
    const auto& levels = levelDesign->levels();
    // Past the end, play starts over: with 12 levels, index 12 becomes 0 while the displayed
    // number keeps climbing. Checking at load time instead of at the increment also covers a
    // switch to a shorter list.
    if (_level < 0 || _level >= static_cast<int>(levels.size())) {
        _level = 0;
        ProgressStore().SetInt(LEVEL, 0);
    }
    if (_bonusLevel < 0 || _bonusLevel >= static_cast<int>(levelDesign->bonusLevelNames.size())) {
        _bonusLevel = 0;
        ProgressStore().SetInt(BONUS_LEVEL, 0);
    }
    const std::vector<std::string>& list =
        _isBonusLevelActive ? levelDesign->bonusLevelNames : levels;
    int index = _isBonusLevelActive ? _bonusLevel : _level;
    // The wrap above leaves index 0 even for an empty list, so this test is what keeps the
    // indexing below in range.
    if (list.empty()) {
        Log::Error(_isBonusLevelActive ? "LevelManager: the bonus level list is empty"
                                       : "LevelManager: the active level list is empty");
        return;
    }
    SceneManager::LoadSceneAsync(list[static_cast<size_t>(index)], LoadSceneMode::Additive);
}

void LevelManager::OnSceneLoaded(Scene* pScene, LoadSceneMode pMode) {
    GameObject* root = nullptr;
    for (GameObject* go : pScene->RootObjects())
        if (go->CompareTag("Level")) root = go;
    // Other scenes (the debug scene) load through the same notification.
    if (!root) return;
    // Reset unloads the scene by this index. It is stored before the Level lookup, so a tagged
    // scene that lacks the component can still be unloaded.
    _levelSceneIndex = pScene->BuildIndex();
    _loadedLevel = root->GetComponent<Level>();
    if (!_loadedLevel) {
        Log::Error("LevelManager: the object tagged \"Level\" in scene '" + pScene->Name() +
                   "' has no Level");
        return;
    }
    // A room that lists its own patterns draws from them (a garden floor stays ground).
    const Room* room = _loadedLevel->currentRoom();
    // The pointer to member lets one fallback rule serve floor, walls and ceiling, each decided
    // separately: a room may bring its own floors and still use the shared walls. When the chosen
    // list is empty too, Draw yields a null texture.
    auto pick = [room](const std::vector<std::shared_ptr<Texture>>& own,
                       const std::vector<std::shared_ptr<Texture>> Room::*roomList) {
        return Draw(room && !(room->*roomList).empty() ? room->*roomList : own);
    };
    auto floor = pick(floorTextures, &Room::floorTextures);
    auto walls = pick(wallsTextures, &Room::wallsTextures);
    auto ceiling = pick(ceilingTextures, &Room::ceilingTextures);
    _loadedLevel->SetupRoom(floor, walls, ceiling);
    if (UIManager* ui = UIManager::instance()) ui->SetLevelDisplays(_eventLevel);
    // From here on events count for the new level; until this line they still go to the previous
    // level's handle.
    _pellmarkLevelEvent = GameServices::GetLevel(_eventLevel);
}

void LevelManager::Play() {
    if (_pellmarkLevelEvent) _pellmarkLevelEvent->ProgressionStart();
    // A timer left over from a failed level would tick twice as fast otherwise.
    StopTimer();
    _counterRoutine = StartRoutine(LevelTimer());
    if (_squareCrossPromoShown) {
        _squareCrossPromoShown = false;
        GameServices::HideCrossPromoSquare();
    }
}

void LevelManager::LevelComplete() {
    StopTimer();
    // Reset leaves _secondsElapsedInLevel alone, so play time carries over from level to level
    // towards the next ad. Levels below the ad start are the exception: their seconds are dropped
    // here, so the first eligible level starts from zero.
    if (_eventLevel < _adStartAtLvl) _secondsElapsedInLevel = 0;
    // The timer set this flag when an ad came due but was put off to the next reset, so the
    // interval starts afresh.
    if (_shootInterNextReset) {
        _secondsElapsedInLevel = 0;
        _shootInterNextReset = false;
    }
    if (_eventLevel == ratingPopupShowsAtLevel)
        if (UIManager* ui = UIManager::instance()) ui->ShowRatingPopup();
    if (_pellmarkLevelEvent) _pellmarkLevelEvent->ProgressionComplete();

    // The counters and the level's pay change together, in one store transaction: a crash
    // between them would skip a room for good or advance without paying.
    KeyValueBatch progress;
    const int n = bonusLevelInterval;
    // A bonus level is inserted after every n-th number without moving the normal counters. With n
    // = 5, completing number 5 only raises the flag; completing the bonus level then clears it and
    // moves on to number 6. The flag has to be tested first, because the number is still 5 at that
    // point and would otherwise start another bonus level.
    if (!_isBonusLevelActive && n != 0 && _eventLevel % n == 0) {
        _isBonusLevelActive = true;
        progress.SetInt(IS_BONUS_LEVEL_ACTIVE, 1);
    } else {
        if (_isBonusLevelActive) {
            _isBonusLevelActive = false;
            _bonusLevel = AddClamped(_bonusLevel, 1, 0, kIntMax);
            progress.SetInt(BONUS_LEVEL, _bonusLevel);
            progress.SetInt(IS_BONUS_LEVEL_ACTIVE, 0);
        }
        _level = AddClamped(_level, 1, 0, kIntMax);
        _eventLevel = AddClamped(_eventLevel, 1, 1, MAX_LEVEL_NUMBER);
        progress.SetInt(LEVEL, _level);
        progress.SetInt(EVENT_LEVEL, _eventLevel);
    }

    int reward = _loadedLevel ? _loadedLevel->coins() : 0;
    // This changes the wallet in memory and queues it in the same batch; nothing reaches the store
    // until Apply.
    CreditCoins(reward, progress);
    ProgressStore().Apply(progress);
    if (UIManager* ui = UIManager::instance()) ui->UpdateGainedCoins(reward);
}

void LevelManager::Gameover() {
    if (_pellmarkLevelEvent) _pellmarkLevelEvent->ProgressionFailed();
    // The failed level is no longer played: its seconds stop counting.
    StopTimer();
}

// Clears what belongs to a single attempt. The saved progress, the wallet and the seconds towards
// the next ad are kept. LoadLevel then reads the indices as they stand, so a completed level leads
// to the next one and a failed one is loaded again.
void LevelManager::Reset() {
    _levelProgression = 0.0f;
    _totalSecondsElapsedInLevel = 0;
    _adInterIndex = 0;
    _thrownProjectiles = 0;
    _missedThrows = 0;
    _brokenProps = 0;
    _currentStep = 0;
    _minRotAngle = 0.0f;
    _maxRotAngle = 0.0f;
    _maxFOV = 0.0f;
    SceneManager::UnloadSceneAsync(_levelSceneIndex);
    StartRoutine(LoadAtEndOfFrame());
}

void LevelManager::ABTestLevelValueUpdate(bool pABTestValue) {
    if (levelDesign) levelDesign->UpdateABTestLevels(pABTestValue);
}

void LevelManager::ChangeLevel(int pLevel) {
    if (!levelDesign || pLevel < 1 || static_cast<int>(levelDesign->levels().size()) < pLevel)
        return;
    // The new index is not stored here; it reaches the store when LoadLevel wraps it or a
    // completion advances it. The displayed number does not change.
    _level = pLevel - 1;
    if (GameManager* gm = GameManager::instance()) gm->Reset();
}

void LevelManager::CompleteCurrentLevel() {
    if (GameManager* gm = GameManager::instance()) gm->LevelComplete();
}

void LevelManager::PropBroken() {
    GameManager* gm = GameManager::instance();
    if (!gm || gm->state != GameState::InGame) return;
    ++_brokenProps;
    // The target may be fractional. With 10 props at 75 percent it is 7.5: after 7 breaks the
    // progression is about 0.93 and the remaining count is ceil(0.5) = 1, and the eighth break
    // completes the level.
    float target = Target();
    _levelProgression = static_cast<float>(_brokenProps) / target;
    int remaining = static_cast<int>(std::ceil(target - static_cast<float>(_brokenProps)));
    UIManager* ui = UIManager::instance();
    if (ui) {
        ui->UpdateRemaingObjects(remaining);
        ui->UpdateProgressionJauge(_levelProgression);
    }
    // Tested from the highest threshold down, so a break that crosses several at once takes only
    // the top branch. The step events are recorded before the game is told of the completion.
    if (_levelProgression >= 1.0f) {
        LevelStepComplete(4);
        gm->LevelComplete();
    } else if (_levelProgression >= 0.75f) {
        LevelStepComplete(3);
        if (Level* l = _loadedLevel.Get()) l->OutlineProps();
    } else if (_levelProgression >= 0.5f) {
        LevelStepComplete(2);
    } else if (_levelProgression >= 0.25f) {
        LevelStepComplete(1);
    }
}

void LevelManager::LevelStepComplete(int pStep) {
    // pStep is a ceiling, not the new value: a call moves the counter up by one at most, and the
    // events carry the counter's number. Repeated calls within the same quarter therefore record
    // nothing once the step is reached.
    if (_currentStep >= pStep) return;
    ++_currentStep;
    int n = _currentStep;
    RecordEvent(Format("PlayerPerf:ThrownObjects:Step_{0}", n),
                static_cast<float>(_thrownProjectiles));
    RecordEvent(Format("PlayerPerf:BrokenObjects:Step_{0}", n), static_cast<float>(_brokenProps));
    RecordEvent(Format("PlayerPerf:MissedShots:Step_{0}", n), static_cast<float>(_missedThrows));
    RecordEvent(Format("PlayerPerf:MaxFOV:Step_{0}", n), _maxFOV);
}

void LevelManager::SetMaxFOV(float pYAngle) {
    // Both extremes start at 0, so the sweep always includes the starting direction. Angles of -20
    // and 35 with a 60 degree camera give 35 + 20 + 60 = 115.
    _minRotAngle = std::min(_minRotAngle, pYAngle);
    _maxRotAngle = std::max(_maxRotAngle, pYAngle);
    _maxFOV = _maxRotAngle - _minRotAngle + GameServices::CameraFieldOfView();
}

void LevelManager::AddCoins(int pAmount) {
    KeyValueBatch change;
    CreditCoins(pAmount, change);
    ProgressStore().Apply(change);
}

void LevelManager::CreditCoins(int pAmount, KeyValueBatch& pChange) {
    int previous = coins;
    // A negative amount is accepted and stops at an empty wallet. The events below report the
    // requested amount and the balance before it, not the clamped difference.
    coins = AddClamped(coins, pAmount, 0, kIntMax);
    pChange.SetInt(COINS, coins);
    if (UIManager* ui = UIManager::instance()) ui->UpdateCoins(coins);
    RecordEvent("MoneyEarned:EndLevelEarnings", static_cast<float>(pAmount));
    RecordEvent("MoneyEarned:PrevInWallet", static_cast<float>(previous));
}

void LevelManager::UseCoins(int pAmount) {
    KeyValueBatch change;
    SpendCoins(pAmount, change);
    ProgressStore().Apply(change);
}

void LevelManager::SpendCoins(int pAmount, KeyValueBatch& pChange) {
    // The most negative int has no positive counterpart, so the amount is raised to -INT_MAX
    // before it is negated. Spending more than the wallet holds leaves 0 and reports no failure,
    // so callers have to check the price beforehand.
    coins = AddClamped(coins, -std::max(pAmount, -kIntMax), 0, kIntMax);
    pChange.SetInt(COINS, coins);
    if (UIManager* ui = UIManager::instance()) ui->UpdateCoins(coins);
}

void LevelManager::ClaimMultipliedCoins() {
    int c = _loadedLevel ? _loadedLevel->coins() : 0;
    std::int64_t total = std::int64_t{c} * _coinMultiplicator;
    int gained = static_cast<int>(std::clamp<std::int64_t>(total, 0, kIntMax));
    // LevelComplete has already paid the plain reward, so only the difference is added: 40 coins
    // at a multiplier of 3 add 80, while the screen shows the full 120. A multiplier of 0 or 1
    // adds nothing and takes nothing back.
    AddCoins(AddClamped(gained, -c, 0, kIntMax));
    if (UIManager* ui = UIManager::instance()) ui->UpdateGainedCoins(gained);
}

void LevelManager::CharacterUnlocked(int pPrice) {
    // Only records events and does not charge the price. The second event reports the wallet as it
    // stands at the call, so the order relative to SpendCoins decides which balance is sent.
    RecordEvent("MoneySpent:UnlockSkin", static_cast<float>(pPrice));
    RecordEvent("MoneySpent:PrevInWallet", static_cast<float>(coins));
}

void LevelManager::ProjectileUpgraded(int pPrice) {
    RecordEvent("MoneySpent:UpgradeObject", static_cast<float>(pPrice));
    RecordEvent("MoneySpent:PrevInWallet", static_cast<float>(coins));
}

void LevelManager::ProjectileUnlocked(const std::string& pTypeName) {
    RecordEvent(Format("PlayerPerf:UnlockShop:{0}:{1}", "Object", pTypeName));
}

void LevelManager::OnlyRVCharacterUnlocked(const std::string& pTypeName) {
    RecordEvent(Format("PlayerPerf:UnlockShop:{0}:{1}", "Skin", pTypeName));
}

float LevelManager::Target() const {
    Level* l = _loadedLevel.Get();
    // Zero stands for "no level loaded", so a caller that divides by the target has to allow for
    // it.
    if (!l) return 0.0f;
    return (l->breakPercentage / 100.0f) * static_cast<float>(l->props().size());
}

bool LevelManager::timerRunning() const {
    return _counterRoutine && Engine::Current().Routines().IsRunning(_counterRoutine.id);
}

void LevelManager::Awake() {
    // A duplicate stops here, before it reads the store or reports bad values a second time.
    if (!InitSingleton()) return;
    KeyValueStore& s = ProgressStore();
    _level = ReadClamped(s, LEVEL, 0, 0, kIntMax);
    _eventLevel = ReadClamped(s, EVENT_LEVEL, 1, 1, MAX_LEVEL_NUMBER);
    _bonusLevel = ReadClamped(s, BONUS_LEVEL, 0, 0, kIntMax);
    const int bonusFlag = s.GetInt(IS_BONUS_LEVEL_ACTIVE, 0);
    if (bonusFlag != 0 && bonusFlag != 1)
        Log::Warning(Format("LevelManager: the stored \"{0}\" of {1} is out of range; read as 0",
                            IS_BONUS_LEVEL_ACTIVE, bonusFlag));
    // Unlike the other keys this one is not clamped: a stored 2 would become 1 and switch the
    // bonus level on, whereas this test reads it as off.
    _isBonusLevelActive = bonusFlag == 1;
    coins = ReadClamped(s, COINS, 0, 0, kIntMax);
}

void LevelManager::Start() {
    // An instance that failed to register must not subscribe, or each game event would be handled
    // twice.
    if (instance() != this) return;
    GameManager* gm = GameManager::instance();
    if (gm) {
        gm->onPlay.Subscribe(this, &LevelManager::Play);
        gm->onLevelComplete.Subscribe(this, &LevelManager::LevelComplete);
        gm->onGameover.Subscribe(this, &LevelManager::Gameover);
        gm->onReset.Subscribe(this, &LevelManager::Reset);
    }
    if (UIManager* ui = UIManager::instance()) ui->UpdateCoins(coins);
    SceneManager::sceneLoaded().Subscribe(this, &LevelManager::OnSceneLoaded);
}

void LevelManager::OnDestroy() {
    SceneManager::sceneLoaded().Unsubscribe(this, &LevelManager::OnSceneLoaded);
    // This override replaces the base version, so the base has to be called explicitly to clear
    // the registered instance.
    GameSingleton<LevelManager>::OnDestroy();
}

Routine LevelManager::LevelTimer() {
    for (;;) {
        co_await WaitForSeconds{1.0f};
        ++_secondsElapsedInLevel;
        ++_totalSecondsElapsedInLevel;
        // With the default interval of 30, the thirtieth one-second tick qualifies.
        if (static_cast<float>(_secondsElapsedInLevel) >= _adInterval &&
            _eventLevel >= _adStartAtLvl) {
            if (_interIngame) {
                // Zeroed before the request, so the next interval runs from the moment the ad is
                // asked for, not from when it closes.
                _secondsElapsedInLevel = 0;
                RecordEvent(Format("AdInter:Show:{0}:LevelTime", _adInterIndex),
                            static_cast<float>(_totalSecondsElapsedInLevel));
                // The callback may run long after this tick, so it holds a reference that it looks
                // up again instead of a raw this pointer, and does nothing if the manager is gone.
                Ref<LevelManager> self(this);
                GameServices::ShowInterstitial("DuringLevel", [self] {
                    LevelManager* lm = self.Get();
                    if (!lm) return;
                    lm->RecordEvent(Format("AdInter:Complete:{0}:LevelTime", lm->_adInterIndex),
                                    static_cast<float>(lm->_totalSecondsElapsedInLevel));
                    // Raised only when the callback runs, after the completion event, so the show
                    // and complete events of one ad carry the same index.
                    ++lm->_adInterIndex;
                });
            } else {
                // The seconds are not zeroed on this path; LevelComplete does that when it finds
                // the flag set.
                _shootInterNextReset = true;
                if (GameManager* gm = GameManager::instance()) gm->ShootInterNextReset();
            }
        }
    }
}

Routine LevelManager::LoadAtEndOfFrame() {
    // Reset has only requested the unload, so the next load is held back to the end of the frame
    // instead of being issued in the same step.
    co_await WaitForEndOfFrame{};
    LoadLevel();
}

void LevelManager::StopTimer() {
    StopRoutine(_counterRoutine);
}

void LevelManager::RecordEvent(const std::string& name, float value) {
    if (_pellmarkLevelEvent) _pellmarkLevelEvent->CustomEvent(name, value);
}

void LevelManager::RecordEvent(const std::string& name) {
    if (_pellmarkLevelEvent) _pellmarkLevelEvent->CustomEvent(name);
}

namespace {
using PellmarkTools::EasyRemoteConfigs::RemoteConfigRegistry;
// These constants exist for the side effect of their initialisers, which register the settings
// during static initialisation; their values are not read.
[[maybe_unused]] const bool kRemoteAdInterval = RemoteConfigRegistry::Declare(
    "AdInterval", "seconds of play between in-level interstitials", &LevelManager::_adInterval);
[[maybe_unused]] const bool kRemoteAdStart = RemoteConfigRegistry::Declare(
    "AdStartAtLvl", "first level number that can get an in-level interstitial",
    &LevelManager::_adStartAtLvl);
[[maybe_unused]] const bool kRemoteInterIngame = RemoteConfigRegistry::Declare(
    "InterIngame", "in-level interstitials show during the level", &LevelManager::_interIngame);
// A run starts from the built-in values; the remote ones come on top once fetched.
[[maybe_unused]] const bool kResetRemoteValues = PellmarkTools::Core::RunState::OnReset(
    [interval = LevelManager::_adInterval, start = LevelManager::_adStartAtLvl,
     ingame = LevelManager::_interIngame] {
        // The captures were copied during static initialisation, so they hold the built-in 30, 2
        // and true whatever has been fetched since.
        LevelManager::_adInterval = interval;
        LevelManager::_adStartAtLvl = start;
        LevelManager::_interIngame = ingame;
    });
}  // namespace
