#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "toolkit/core/SingletonAutoInitialize.h"

namespace PellmarkTools::Core::Helpers {

// Detects that the application was updated since its last run: at its creation (before the
// first scene) it compares the version stored under "AppVersion" with this build's version,
// tells the waiting callbacks when they differ, and stores this build's version.
class AppVersion : public DesignPatterns::SingletonAutoInitialize<AppVersion> {
    RUBBLE_COMPONENT(AppVersion)

public:
    // Called with (previous version, current version).
    using UpdatedCallback = std::function<void(const std::string&, const std::string&)>;

    // The key of the version stored by the last run (a text).
    static constexpr const char* kStoreKey = "AppVersion";
    // The stored version read when none was stored yet.
    static constexpr const char* kDefaultVersion = "0.0.0";

    // Calls the callback at once when the start-up check has run and found an update; otherwise
    // keeps it until the check (it is never called when the check finds no update).
    static void WhenUpdated(UpdatedCallback callback);
    // This build's version text: the build settings' version number, or "0.0.0" without them.
    static std::string ApplicationVersion();

    // The version differs from the one stored at the last run.
    static inline bool hasBeenUpdated = false;
    // The version stored at the last run ("0.0.0" on a first run).
    static inline std::string previousVersion;
    // This run's version.
    static inline std::string currentVersion;
    // The start-up check has run.
    static inline bool isInitialized = false;
    // Callbacks waiting for the start-up check.
    static inline Event<const std::string&, const std::string&> whenUpdated;

protected:
    void Awake() override;
    // The run is over for this service (the engine shuts down): later callbacks wait for the
    // next run's check.
    void OnDestroy() override;
};

}  // namespace PellmarkTools::Core::Helpers
