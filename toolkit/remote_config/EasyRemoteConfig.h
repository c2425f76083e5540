#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "toolkit/core/Singleton.h"
#include "toolkit/remote_config/RemoteConfig.h"

namespace PellmarkTools::EasyRemoteConfigs {

// The remote sources of settings.
enum class Backends : int32_t { AnalyticsSdk = 0 };

// Overrides the game's registered settings (RemoteConfigRegistry) from the analytics service's
// remote configuration: at Initialize it takes every registered setting, asks the service for
// each key's remote text (the current value as the default), converts it into the setting and
// reports it as the design event "EasyRemoteConfig:<key>:<value>"; then it runs the registered
// update callbacks. It repeats the update whenever the service raises its update event.
// A toolkit singleton with the default modes.
class EasyRemoteConfig : public Core::DesignPatterns::Singleton<EasyRemoteConfig> {
    RUBBLE_COMPONENT(EasyRemoteConfig)

public:
    // Registration, then an update at once when the service's values are ready, and a
    // subscription to the service's update event (each call adds one more).
    void Initialize();
    // Calls the callback at once when a fetch has completed; otherwise when the first one does.
    void WhenRemoteConfigFetched(std::function<void()> callback);
    // Takes the registered settings and update callbacks afresh.
    void RegisterRemoteConfigsAttributes();
    // The update: every setting from its remote text, its design event, then the callbacks.
    void OnRemoteConfigsUpdatedEvent();

    // When true (set in the scene), Initialize runs when the scene starts.
    bool initializeAtStart = false;
    // The remote source.
    Backends backend = Backends::AnalyticsSdk;
    // Every registered setting.
    std::vector<RemoteConfig> remoteConfigs;
    // The registered update callbacks.
    std::vector<std::function<void()>> onRemoteConfigsUpdateds;
    // Kept for the makers' debug tools; not used by the updates.
    std::vector<RemoteConfig> debugRemoteConfigs;
    // Callbacks waiting for the first fetch.
    Event<> whenRemoteConfigFetched;
    // A fetch has completed.
    bool isRemoteConfigFetched = false;

protected:
    void Start() override;

private:
    // After an update: the callbacks, the fetched flag, the waiting callbacks (once).
    void RemoteConfigFetched();
};

}  // namespace PellmarkTools::EasyRemoteConfigs
