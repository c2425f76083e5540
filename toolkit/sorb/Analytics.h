#pragma once

#include <map>
#include <string>

namespace PellmarkTools::SorbManager {

// The toolkit's analytics facade for level-based games: fixed zero-padded labels for levels
// ("Level_0007"), worlds ("World_0003") and steps ("Part_0002"), progression events for levels
// and steps with their play time (AnalyticsTime), and design events for money, score,
// progression, performance, upgrades and offline rewards. Everything goes to the analytics
// SDK; levels and their steps are kept for the whole run.
//   Analytics::LevelEvent& level = Analytics::GetLevel(12, "");
//   level.ProgressionStart();  ...  level.GetStep(2).ProgressionComplete();
class Analytics {
public:
    class LevelEvent;

    // One step of a level.
    class StepEvent {
    public:
        StepEvent() = default;
        StepEvent(LevelEvent* owner, int stepIndex);

        // Design event "<level>:<step>:<name>".
        void CustomEvent(const std::string& eventName) const;
        // Design event "<level>:<step>:<name>" with a value.
        void CustomEvent(const std::string& eventName, float eventValue) const;
        // Progression Start (level, step); the step's play time starts now.
        void ProgressionStart();
        // Progression Complete (level, step), then ProgressionTime.
        void ProgressionComplete() const;
        // Progression Fail (level, step), then ProgressionTime.
        void ProgressionFailed() const;
        // Design event "Time:<level>:<step>" with the play time since the step's start (s).
        void ProgressionTime() const;
        // Design event "Reset:<level>:<step>".
        void Reset() const;
        // Design event "Skip:<level>:<step>".
        void Skip() const;

        LevelEvent* levelEvent = nullptr;
        std::string index;
        float sessionPlaytimeStart = 0.0f;
    };

    // One level, made by GetLevel.
    class LevelEvent {
    public:
        LevelEvent() = default;
        LevelEvent(int levelIndex, const std::string& levelId);

        // Names the world: "World_" and the index in four digits; the value events then name
        // "<world index>:<world label>" in place of the level label.
        void SetWorld(int worldIndex);
        // The step of that index, made on first use.
        StepEvent& GetStep(int stepIndex);
        // Design event "<level>:<name>".
        void CustomEvent(const std::string& eventName) const;
        // Design event "<level>:<name>" with a value.
        void CustomEvent(const std::string& eventName, float eventValue) const;
        // Progression Start (level, and the id label when there is one); play time starts now.
        void ProgressionStart();
        // Progression Complete (level, id), then ProgressionTime.
        void ProgressionComplete() const;
        // Progression Fail (level, id), then ProgressionTime.
        void ProgressionFailed() const;
        // Design event "Time:<level>" with the play time since the level's start (s).
        void ProgressionTime() const;
        // Design event "Reset:<level>".
        void Reset() const;
        // Design event "Skip:<level>".
        void Skip() const;
        // "ClaimableMoney:<I>" with value, then "TotalMoney:<I>" with valueInWallet.
        void Money(int value, int valueInWallet) const;
        // "Score:<I>" with value.
        void Score(int value) const;
        // "Progression:<I>" with value.
        void Progression(int value) const;
        // "PlayerPerformance:<I>:<name>:<value>", without a numeric value.
        void PlayerPerformance(const std::string& name, int value) const;
        void PlayerPerformance(const std::string& name, float value) const;
        void PlayerPerformance(const std::string& name, const std::string& value) const;
        // "<name>Lvl:<I>:<level>", without a value.
        void IncrementalUpgrade(const std::string& name, int level) const;
        // "OfflineReward:<I>" with value.
        void IncrementalOfflineReward(int value) const;

        std::string index;
        std::string id;
        bool hasId = false;
        std::string world;
        std::string indexAndWorld;
        bool hasWorld = false;
        std::map<int, StepEvent> stepEvents;
        StepEvent* bStepEvent = nullptr;
        float sessionPlaytimeStart = 0.0f;
    };

    // Design event with the name unchanged.
    static void CustomEvent(const std::string& eventName);
    // Design event with the name unchanged and a value.
    static void CustomEvent(const std::string& eventName, float eventValue);
    // The level of that index, made and kept on first use (a later id is ignored).
    static LevelEvent& GetLevel(int levelIndex, const std::string& levelId);

    // The levels made so far, by index.
    static std::map<int, LevelEvent>& levelEvents();
    // The last level looked up.
    static LevelEvent* bLevelEvent;

    // index written with at least four digits, zero-padded ("0007", "12345", "-007").
    static std::string Padded(int index);
};

}  // namespace PellmarkTools::SorbManager
