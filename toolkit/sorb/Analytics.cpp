/*
 * Builds colon-separated event names from level, world and step labels and passes them to the
 * AnalyticsService singleton as design or progression events. Callers get a level from GetLevel,
 * which makes it once and keeps it in a shared map, and a step from that level's GetStep; the step
 * points back to its level to read the label. ProgressionStart stores the current play time, and a
 * later complete or fail call sends its progression event and then the elapsed time. A run reset
 * empties the map, so references obtained before it must not be used afterwards.
 */
#include "toolkit/sorb/Analytics.h"

#include <cstdio>
#include <sstream>

#include "sdk/analytics/AnalyticsService.h"
#include "toolkit/core/RunState.h"
#include "toolkit/sorb/AnalyticsTime.h"

namespace PellmarkTools::SorbManager {

namespace {

using Status = AnalyticsService::ProgressionStatus;

// A run starts with no levels.
[[maybe_unused]] const bool kAnalyticsResetRegistered = Core::RunState::OnReset([] {
    // Clearing destroys the levels and their steps, so bLevelEvent has to be nulled with them or
    // it would dangle.
    Analytics::levelEvents().clear();
    Analytics::bLevelEvent = nullptr;
});

void Design(const std::string& name) {
    AnalyticsService::Instance().NewDesignEvent(name);
}

void Design(const std::string& name, float value) {
    AnalyticsService::Instance().NewDesignEvent(name, value);
}

void SendProgression(Status status, const std::string& label) {
    AnalyticsService::Instance().NewProgressionEvent(status, label);
}

void SendProgression(Status status, const std::string& level, const std::string& step) {
    AnalyticsService::Instance().NewProgressionEvent(status, level, step);
}

float Playtime() {
    return Analyticss::AnalyticsTime::CurrentPlaytime();
}

// The default text of a float value: the shortest form that reads back the same.
std::string FloatText(float value) {
    std::ostringstream out;
    // The classic locale keeps a point as the decimal mark and adds no digit grouping, whatever
    // the global locale, so a value gives the same event name everywhere.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

}  // namespace

Analytics::LevelEvent* Analytics::bLevelEvent = nullptr;

std::map<int, Analytics::LevelEvent>& Analytics::levelEvents() {
    // Built on the first call, so the map exists even when static initialization in another source
    // file asks for it.
    static std::map<int, LevelEvent> events;
    return events;
}

std::string Analytics::Padded(int index) {
    // Sixteen bytes hold the longest 32-bit int, "-2147483648": 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d", index);
    return text;
}

void Analytics::CustomEvent(const std::string& eventName) {
    Design(eventName);
}

void Analytics::CustomEvent(const std::string& eventName, float eventValue) {
    Design(eventName, eventValue);
}

Analytics::LevelEvent& Analytics::GetLevel(int levelIndex, const std::string& levelId) {
    auto& events = levelEvents();
    auto it = events.find(levelIndex);
    // Map nodes stay put when others are inserted, so the returned reference, bLevelEvent and the
    // steps' levelEvent pointers hold until the map is cleared.
    if (it == events.end()) it = events.emplace(levelIndex, LevelEvent(levelIndex, levelId)).first;
    bLevelEvent = &it->second;
    return it->second;
}

// --- LevelEvent ---

Analytics::LevelEvent::LevelEvent(int levelIndex, const std::string& levelId)
    : index("Level_" + Padded(levelIndex)),
      id("LvlId_" + levelId),
      hasId(!levelId.empty()),
      indexAndWorld(index) {}

void Analytics::LevelEvent::SetWorld(int worldIndex) {
    world = "World_" + Padded(worldIndex);
    hasWorld = true;
    // Replaces the level label that the constructor put here: for level 12, Score goes from
    // "Score:Level_0012" to "Score:3:World_0003" after SetWorld(3). Time, reset, skip and custom
    // events keep using index.
    indexAndWorld = std::to_string(worldIndex) + ":" + world;
}

Analytics::StepEvent& Analytics::LevelEvent::GetStep(int stepIndex) {
    auto it = stepEvents.find(stepIndex);
    if (it == stepEvents.end())
        it = stepEvents.emplace(stepIndex, StepEvent(this, stepIndex)).first;
    bStepEvent = &it->second;
    return it->second;
}

void Analytics::LevelEvent::CustomEvent(const std::string& eventName) const {
    Design(index + ":" + eventName);
}

void Analytics::LevelEvent::CustomEvent(const std::string& eventName, float eventValue) const {
    Design(index + ":" + eventName, eventValue);
}

void Analytics::LevelEvent::ProgressionStart() {
    SendProgression(Status::Start, index);
    if (hasId) SendProgression(Status::Start, id);
    sessionPlaytimeStart = Playtime();
}

void Analytics::LevelEvent::ProgressionComplete() const {
    SendProgression(Status::Complete, index);
    if (hasId) SendProgression(Status::Complete, id);
    ProgressionTime();
}

void Analytics::LevelEvent::ProgressionFailed() const {
    SendProgression(Status::Fail, index);
    if (hasId) SendProgression(Status::Fail, id);
    ProgressionTime();
}

void Analytics::LevelEvent::ProgressionTime() const {
    // The start is 0 until ProgressionStart runs and is not cleared afterwards: a start at 40 s
    // and an end at 65.5 s send 25.5, while with no start the whole session's play time is sent.
    Design("Time:" + index, Playtime() - sessionPlaytimeStart);
}

void Analytics::LevelEvent::Reset() const {
    Design("Reset:" + index);
}

void Analytics::LevelEvent::Skip() const {
    Design("Skip:" + index);
}

void Analytics::LevelEvent::Money(int value, int valueInWallet) const {
    // Float holds whole numbers exactly up to 16,777,216; larger amounts may be rounded.
    Design("ClaimableMoney:" + indexAndWorld, static_cast<float>(value));
    Design("TotalMoney:" + indexAndWorld, static_cast<float>(valueInWallet));
}

void Analytics::LevelEvent::Score(int value) const {
    Design("Score:" + indexAndWorld, static_cast<float>(value));
}

void Analytics::LevelEvent::Progression(int value) const {
    Design("Progression:" + indexAndWorld, static_cast<float>(value));
}

void Analytics::LevelEvent::PlayerPerformance(const std::string& name, int value) const {
    PlayerPerformance(name, std::to_string(value));
}

void Analytics::LevelEvent::PlayerPerformance(const std::string& name, float value) const {
    PlayerPerformance(name, FloatText(value));
}

void Analytics::LevelEvent::PlayerPerformance(const std::string& name,
                                              const std::string& value) const {
    // The value is part of the name, so each distinct one makes a separate event, such as
    // "PlayerPerformance:3:World_0003:Combo:7".
    Design("PlayerPerformance:" + indexAndWorld + ":" + name + ":" + value);
}

void Analytics::LevelEvent::IncrementalUpgrade(const std::string& name, int level) const {
    Design(name + "Lvl:" + indexAndWorld + ":" + std::to_string(level));
}

void Analytics::LevelEvent::IncrementalOfflineReward(int value) const {
    Design("OfflineReward:" + indexAndWorld, static_cast<float>(value));
}

// --- StepEvent ---

Analytics::StepEvent::StepEvent(LevelEvent* owner, int stepIndex)
    : levelEvent(owner), index("Part_" + Padded(stepIndex)) {}

void Analytics::StepEvent::CustomEvent(const std::string& eventName) const {
    Design(levelEvent->index + ":" + index + ":" + eventName);
}

void Analytics::StepEvent::CustomEvent(const std::string& eventName, float eventValue) const {
    Design(levelEvent->index + ":" + index + ":" + eventName, eventValue);
}

void Analytics::StepEvent::ProgressionStart() {
    SendProgression(Status::Start, levelEvent->index, index);
    sessionPlaytimeStart = Playtime();
}

void Analytics::StepEvent::ProgressionComplete() const {
    SendProgression(Status::Complete, levelEvent->index, index);
    ProgressionTime();
}

void Analytics::StepEvent::ProgressionFailed() const {
    SendProgression(Status::Fail, levelEvent->index, index);
    ProgressionTime();
}

void Analytics::StepEvent::ProgressionTime() const {
    // Measured from the step's own start, so restarting the level does not change it.
    Design("Time:" + levelEvent->index + ":" + index, Playtime() - sessionPlaytimeStart);
}

void Analytics::StepEvent::Reset() const {
    Design("Reset:" + levelEvent->index + ":" + index);
}

void Analytics::StepEvent::Skip() const {
    Design("Skip:" + levelEvent->index + ":" + index);
}

}  // namespace PellmarkTools::SorbManager
