#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LoadSceneMode.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/flow/GameSingleton.h"

class KeyValueBatch;
class Level;
class LevelDesign;
class Scene;
class Texture;
namespace PellmarkSDK {
class ILevel;
}

// Keeps the player's progress (level index, displayed level number, bonus schedule, wallet),
// stores it, loads each level scene into the main scene, prepares the loaded level, advances
// progress at completion, paces the in-level interstitials and counts the level's breaks,
// throws and steps.
class LevelManager : public GameSingleton<LevelManager> {
    RUBBLE_COMPONENT(LevelManager)

public:
    // Keys of the persistent store (integers).
    static constexpr const char* LEVEL = "Level";
    static constexpr const char* EVENT_LEVEL = "EventLevel";
    static constexpr const char* BONUS_LEVEL = "BonusLevel";
    static constexpr const char* IS_BONUS_LEVEL_ACTIVE = "IsBonusLevelActive";
    static constexpr const char* COINS = "Coins";
    // The highest displayed level number; the count stops there instead of overflowing.
    static constexpr int MAX_LEVEL_NUMBER = 1000000000;

    // Shared settings, remote-configurable ("AdInterval", "AdStartAtLvl", "InterIngame").
    static inline float _adInterval = 30.0f;
    static inline int _adStartAtLvl = 2;
    static inline bool _interIngame = true;

    std::shared_ptr<LevelDesign> levelDesign;
    Ref<GameObject> levelContainer;
    int bonusLevelInterval = 0;
    int squareCrossPromoStartAtLevel = 2;
    int squareCrossePromoLevelInterval = 5;
    int ratingPopupShowsAtLevel = 3;
    int coins = 0;
    std::vector<std::shared_ptr<Texture>> floorTextures;
    std::vector<std::shared_ptr<Texture>> wallsTextures;
    std::vector<std::shared_ptr<Texture>> ceilingTextures;

    float levelProgression() const { return _levelProgression; }
    // The 1-based level index into the active list.
    int level() const { return _level + 1; }
    // The 1-based bonus level index.
    int bonusLevel() const { return _bonusLevel + 1; }
    // The displayed, 1-based level number.
    int eventLevel() const { return _eventLevel; }
    Level* loadedLevel() const;
    int coinMultiplicator() const { return _coinMultiplicator; }
    void SetCoinMultiplicator(int v) { _coinMultiplicator = v; }
    bool isBonusLevelActive() const { return _isBonusLevelActive; }
    void SetIsBonusLevelActive(bool v) { _isBonusLevelActive = v; }

    // Wraps the indices and requests the additive load of the current level scene.
    void LoadLevel();
    // Scene-loaded notification: prepares the loaded level.
    void OnSceneLoaded(Scene* pScene, LoadSceneMode pMode);
    // Game-event handlers.
    void Play();
    void LevelComplete();
    void Gameover();
    void Reset();
    // Makes the long (true) or short (false) level list the active one.
    void ABTestLevelValueUpdate(bool pABTestValue);
    // Debug: jumps to the 1-based level when the active list has it, then resets.
    void ChangeLevel(int pLevel);
    // Debug: completes the current level.
    void CompleteCurrentLevel();

    // In-level tracking.
    void PropBroken();
    void ProjectileThrown() { ++_thrownProjectiles; }
    void MissedThrow() { ++_missedThrows; }
    void LevelStepComplete(int pStep);
    void SetMaxFOV(float pYAngle);
    // Adds to (or takes from) the wallet and stores it; the wallet stays in [0, INT_MAX].
    void AddCoins(int pAmount);
    void UseCoins(int pAmount);
    // The same, queueing the stored wallet into pChange so it is written with other keys.
    void CreditCoins(int pAmount, KeyValueBatch& pChange);
    void SpendCoins(int pAmount, KeyValueBatch& pChange);
    void UpdateMultiplicator(int pValue) { _coinMultiplicator = pValue; }
    void ClaimMultipliedCoins();
    void CharacterUnlocked(int pPrice);
    void ProjectileUpgraded(int pPrice);
    // Unlock events take the member name of the projectile or character type.
    void ProjectileUnlocked(const std::string& pTypeName);
    void OnlyRVCharacterUnlocked(const std::string& pTypeName);

    // Counters, for the HUD, the debug panel and tests.
    int thrownProjectiles() const { return _thrownProjectiles; }
    int missedThrows() const { return _missedThrows; }
    int brokenProps() const { return _brokenProps; }
    // Props the loaded level needs broken: its break percentage of its props, not rounded (0
    // without a level).
    float Target() const;
    int currentStep() const { return _currentStep; }
    float maxFOV() const { return _maxFOV; }
    int secondsElapsedInLevel() const { return _secondsElapsedInLevel; }
    int adInterIndex() const { return _adInterIndex; }
    bool timerRunning() const;
    PellmarkSDK::ILevel* levelEvent() const { return _pellmarkLevelEvent.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine LevelTimer();
    Routine LoadAtEndOfFrame();
    void StopTimer();
    void RecordEvent(const std::string& name, float value);
    void RecordEvent(const std::string& name);

    float _levelProgression = 0.0f;
    int _level = 0;
    int _bonusLevel = 0;
    int _coinMultiplicator = 1;
    bool _isBonusLevelActive = false;
    Ref<Level> _loadedLevel;
    int _eventLevel = 1;
    int _levelSceneIndex = -1;
    int _secondsElapsedInLevel = 0;
    int _totalSecondsElapsedInLevel = 0;
    int _adInterIndex = 0;
    RoutineHandle _counterRoutine;
    std::shared_ptr<PellmarkSDK::ILevel> _pellmarkLevelEvent;
    int _thrownProjectiles = 0;
    int _missedThrows = 0;
    int _brokenProps = 0;
    int _currentStep = 0;
    float _minRotAngle = 0.0f;
    float _maxRotAngle = 0.0f;
    float _maxFOV = 0.0f;
    bool _shootInterNextReset = false;
    bool _squareCrossPromoShown = false;
    uint64_t _sceneLoadedSubscription = 0;
};
