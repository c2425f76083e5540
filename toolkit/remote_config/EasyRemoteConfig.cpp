/*
 * Applies remote text values to the settings declared in RemoteConfigRegistry and tells waiting
 * code when they have arrived. Initialize copies the registry's lists into this component; the
 * immediate update and the service's event then both go through OnRemoteConfigsUpdatedEvent. That
 * method writes the settings before it calls RemoteConfigFetched, so the callbacks read the new
 * values. A setting declared after Initialize is not picked up here until
 * RegisterRemoteConfigsAttributes runs again.
 */
#include "toolkit/remote_config/EasyRemoteConfig.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/TypeInfo.h"
#include "sdk/analytics/AnalyticsService.h"
#include "toolkit/remote_config/RemoteConfigRegistry.h"

namespace PellmarkTools::EasyRemoteConfigs {

RUBBLE_REGISTER_COMPONENT(EasyRemoteConfig, Core::DesignPatterns::SingletonBase, [](TypeInfo& t) {
    t.Field("initializeAtStart", &EasyRemoteConfig::initializeAtStart)
        .Field("backend", &EasyRemoteConfig::backend);
})

namespace {

[[maybe_unused]] const bool kEnumRegistered =
    EnumRegistry::RegisterSequential<Backends>({"AnalyticsSdk"});

}  // namespace

void EasyRemoteConfig::Initialize() {
    RegisterRemoteConfigsAttributes();
    if (backend != Backends::AnalyticsSdk) return;
    AnalyticsService& service = AnalyticsService::Instance();
    // Values that were ready before this call are applied now, since the subscription below only
    // covers events raised later.
    if (service.IsRemoteConfigsReady()) OnRemoteConfigsUpdatedEvent();
    service.OnRemoteConfigsUpdated().Subscribe(this,
                                               &EasyRemoteConfig::OnRemoteConfigsUpdatedEvent);
}

void EasyRemoteConfig::WhenRemoteConfigFetched(std::function<void()> callback) {
    if (!callback) return;
    if (isRemoteConfigFetched) {
        callback();
        return;
    }
    whenRemoteConfigFetched.Subscribe(std::move(callback));
}

void EasyRemoteConfig::RegisterRemoteConfigsAttributes() {
    // Emptied first, so that a repeated call does not list a setting or a callback twice.
    remoteConfigs.clear();
    onRemoteConfigsUpdateds.clear();
    for (const RemoteSetting& setting : RemoteConfigRegistry::Settings())
        remoteConfigs.emplace_back(setting);
    for (const auto& callback : RemoteConfigRegistry::UpdatedCallbacks())
        onRemoteConfigsUpdateds.push_back(callback);
}

void EasyRemoteConfig::OnRemoteConfigsUpdatedEvent() {
    AnalyticsService& service = AnalyticsService::Instance();
    for (RemoteConfig& config : remoteConfigs) {
        config.SetValue(service.GetRemoteConfigsValue(config.key, config.value));
        // Reports the text as received, because SetValue stores it even when it does not convert
        // into the setting.
        service.NewDesignEvent("EasyRemoteConfig:" + config.key + ":" + config.value);
    }
    RemoteConfigFetched();
}

void EasyRemoteConfig::Start() {
    if (initializeAtStart) Initialize();
}

void EasyRemoteConfig::RemoteConfigFetched() {
    for (const auto& callback : onRemoteConfigsUpdateds)
        if (callback) callback();
    // Set only after the update callbacks, so one that calls WhenRemoteConfigFetched during the
    // first fetch is queued and runs with the waiting callbacks below.
    isRemoteConfigFetched = true;
    // Taken out first: a waiting callback may register another one, which then runs at once.
    Event<> waiting;
    std::swap(waiting, whenRemoteConfigFetched);
    waiting.Invoke();
}

}  // namespace PellmarkTools::EasyRemoteConfigs
