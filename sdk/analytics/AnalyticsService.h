#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "sdk/analytics/AnalyticsDatabase.h"
#include "sdk/analytics/AnalyticsEvent.h"

// The analytics SDK stand-in: design events (a name and an optional value), progression events
// (Start, Complete or Fail with one or two labels) and a remote configuration of texts by key.
// Every event is appended to "analytics.db" in the data folder (AnalyticsDatabase), so tests
// and makers read exactly what the game reported.
//
// Remote configuration: at Initialize the values are read from "remote_config.json" in the
// data folder (one JSON object; texts, numbers and booleans are taken as their text; malformed:
// a log line and no values). They become ready remoteConfigDelay seconds later ("analytics.json",
// default 1 s of unscaled frame time); OnRemoteConfigsUpdated then fires once.
//
// One per engine (an engine module, created on first use); events before Initialize are
// dropped with a warning, as the real service does.
class AnalyticsService : public EngineModule {
public:
    enum class ProgressionStatus { Start, Complete, Fail };

    AnalyticsService();
    ~AnalyticsService() override;

    // The service of the current engine (created on first use).
    static AnalyticsService& Instance();
    // The status's stored name ("Start", "Complete", "Fail").
    static const char* StatusName(ProgressionStatus status);

    // Opens the database, starts a session and fetches the remote configuration; later calls do
    // nothing.
    void Initialize();
    bool IsInitialized() const { return _initialized; }

    // Records a design event without a value.
    void NewDesignEvent(const std::string& name);
    // Records a design event with a value.
    void NewDesignEvent(const std::string& name, float value);
    // Records a progression event with one label (the level).
    void NewProgressionEvent(ProgressionStatus status, const std::string& label);
    // Records a progression event with two labels (the level and the step).
    void NewProgressionEvent(ProgressionStatus status, const std::string& label1,
                             const std::string& label2);
    // Records an event of any kind (the SDK front's own records); false when it was dropped.
    bool Record(std::string_view kind, std::string_view name, std::optional<double> value,
                std::vector<std::string> labels);

    // True once the remote configuration has arrived.
    bool IsRemoteConfigsReady() const { return _remoteReady; }
    // The remote text for key, or defaultValue when not ready or the key is not held.
    std::string GetRemoteConfigsValue(const std::string& key,
                                      const std::string& defaultValue) const;
    // Raised once, when the remote configuration becomes ready.
    Event<>& OnRemoteConfigsUpdated() { return _remoteUpdated; }

    // Every event in the database, oldest first (earlier runs included).
    std::vector<AnalyticsEvent> Events() const { return _database.All(); }
    // The events of this run, oldest first.
    std::vector<AnalyticsEvent> SessionEvents() const;
    // This run's session number (0 before Initialize).
    int64_t SessionNumber() const { return _session; }
    // The database (read access for tests and tools).
    const AnalyticsDatabase& Database() const { return _database; }

    // Counts down to the remote configuration's arrival.
    void Input() override;
    int Order() const override { return 110; }

private:
    void LoadRemoteConfig();

    AnalyticsDatabase _database;
    bool _initialized = false;
    int64_t _session = 0;
    float _remoteDelay = 1.0f;
    float _remoteElapsed = 0.0f;
    bool _remoteFetching = false;
    bool _remoteReady = false;
    std::map<std::string, std::string, std::less<>> _remoteValues;
    Event<> _remoteUpdated;
};
