/*
 * Turns each reported event into a database row stamped with the run's session number and the
 * time, and serves remote configuration texts read from a local file. Initialize has to come
 * first, because Record, which the design and progression calls go through, drops events until
 * then. The remote values are loaded during Initialize but stay hidden until Input has added up
 * enough frame time, after which it raises the update event.
 */
#include "sdk/analytics/AnalyticsService.h"

#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "sdk/core/SdkSettingsFile.h"

AnalyticsService::AnalyticsService() = default;

AnalyticsService::~AnalyticsService() = default;

AnalyticsService& AnalyticsService::Instance() {
    return Engine::Current().Module<AnalyticsService>();
}

const char* AnalyticsService::StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    return "Unknown";
}

void AnalyticsService::Initialize() {
    // The flag is set before the work below because Record refuses events while it is false, and
    // this method writes the session's Start record itself.
    if (_initialized) return;
    _initialized = true;
    SdkSettingsFile settings = SdkSettingsFile::Load("analytics.json");
    settings.WarnUnknownKeys({"remoteConfigDelay"});
    // The delay is clamped, so a setting of 5000 becomes 3600. With 0 the values become ready on
    // the first Input call after this one.
    _remoteDelay = settings.Number("remoteConfigDelay", 1.0f, 0.0f, 3600.0f);
    _database.Open(DataFolder::Resolve("analytics.db"));
    // Must follow Open, since the number is one above the highest in the file, and precede the
    // first Record, which stamps it on the row.
    _session = _database.NextSession();
    Record("session", "Start", std::nullopt, {});
    LoadRemoteConfig();
    _remoteFetching = true;
    _remoteElapsed = 0.0f;
}

void AnalyticsService::NewDesignEvent(const std::string& name) {
    Record("design", name, std::nullopt, {});
}

void AnalyticsService::NewDesignEvent(const std::string& name, float value) {
    Record("design", name, static_cast<double>(value), {});
}

void AnalyticsService::NewProgressionEvent(ProgressionStatus status, const std::string& label) {
    Record("progression", StatusName(status), std::nullopt, {label});
}

void AnalyticsService::NewProgressionEvent(ProgressionStatus status, const std::string& label1,
                                           const std::string& label2) {
    Record("progression", StatusName(status), std::nullopt, {label1, label2});
}

bool AnalyticsService::Record(std::string_view kind, std::string_view name,
                              std::optional<double> value, std::vector<std::string> labels) {
    if (!_initialized) {
        Log::Warning(Format("analytics: '{0}' ({1}) before Initialize() is dropped", name, kind));
        return false;
    }
    AnalyticsEvent e;
    e.session = _session;
    // The engine clock is read only while an engine is current; otherwise the row gets time 0 and
    // only the wall clock dates it.
    e.time = Engine::HasCurrent() ? static_cast<double>(Time::time()) : 0.0;
    e.wallClock = AnalyticsDatabase::WallClockNow();
    e.kind = std::string(kind);
    e.name = std::string(name);
    e.value = value;
    e.labels = std::move(labels);
    return _database.Append(e);
}

std::string AnalyticsService::GetRemoteConfigsValue(const std::string& key,
                                                    const std::string& defaultValue) const {
    // Until the delay has passed the default is returned even for a key already loaded.
    if (!_remoteReady) return defaultValue;
    auto it = _remoteValues.find(key);
    return it == _remoteValues.end() ? defaultValue : it->second;
}

std::vector<AnalyticsEvent> AnalyticsService::SessionEvents() const {
    return _database.Session(_session);
}

void AnalyticsService::Input() {
    if (!_remoteFetching) return;
    _remoteElapsed += Time::unscaledDeltaTime();
    // The tolerance absorbs rounding in the summed frame times: with a delay of 1, a sum of
    // 0.999995 already counts as reached.
    if (_remoteElapsed < _remoteDelay - 1e-5f) return;
    // Both flags change before the event is raised, so a listener asking for a value gets the
    // remote one, and later frames return at the top.
    _remoteFetching = false;
    _remoteReady = true;
    _remoteUpdated.Invoke();
}

void AnalyticsService::LoadRemoteConfig() {
    _remoteValues.clear();
    std::filesystem::path path = DataFolder::Resolve("remote_config.json");
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which is tested below.
    nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(
            Format("remote_config.json: {0}; the remote configuration is empty",
                   root.is_discarded() ? "malformed JSON" : "expected an object of texts by key"));
        return;
    }
    // Numbers and booleans are kept as their JSON text, so 5 is held as "5" and true as "true";
    // nulls, arrays and nested objects are skipped with a warning.
    for (auto it = root.begin(); it != root.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_string())
            _remoteValues[it.key()] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean())
            _remoteValues[it.key()] = v.dump();
        else
            Log::Warning(Format(
                "remote_config.json: '{0}' is not a text, number or boolean; ignored", it.key()));
    }
}
