/*
 * Compares the stored version with this build's once at start-up and reports a difference to
 * callbacks. Those registered before the check wait in whenUpdated; later ones are answered from
 * the stored result.
 */
#include "toolkit/core/AppVersion.h"

#include "engine/core/TypeInfo.h"
#include "engine/platform/KeyValueStore.h"
#include "toolkit/core/BuildSetting.h"
#include "toolkit/core/RunState.h"

namespace PellmarkTools::Core::Helpers {

RUBBLE_REGISTER_COMPONENT(AppVersion, DesignPatterns::SingletonAutoInitializeBase,
                          [](TypeInfo& t) { t.Order(-1100); })

namespace {

// A new run decides afresh; callbacks already waiting keep waiting for its check.
[[maybe_unused]] const bool kResetRegistered = RunState::OnReset([] {
    AppVersion::hasBeenUpdated = false;
    AppVersion::previousVersion.clear();
    AppVersion::currentVersion.clear();
    AppVersion::isInitialized = false;
});

}  // namespace

// An empty callback is dropped. After a check that found no update, the callback is discarded
// without a call.
void AppVersion::WhenUpdated(UpdatedCallback callback) {
    if (!callback) return;
    if (isInitialized) {
        if (hasBeenUpdated) callback(previousVersion, currentVersion);
        return;
    }
    whenUpdated.Subscribe(std::move(callback));
}

std::string AppVersion::ApplicationVersion() {
    const BuildHelpers::BuildSetting* settings = BuildHelpers::BuildSetting::Instance();
    return settings ? settings->VersionNumber() : kDefaultVersion;
}

void AppVersion::Awake() {
    SingletonAutoInitialize::Awake();
    KeyValueStore& store = KeyValueStore::Shared();
    previousVersion = store.GetString(kStoreKey, kDefaultVersion);
    currentVersion = ApplicationVersion();
    // Any difference counts, a lower version included. A first run reads "0.0.0", so a 1.4.0 build
    // reports an update from 0.0.0.
    hasBeenUpdated = previousVersion != currentVersion;
    if (hasBeenUpdated) whenUpdated.Invoke(previousVersion, currentVersion);
    whenUpdated.Clear();
    isInitialized = true;
    // Written after the old value was read and compared; the next run of the same build then finds
    // no difference.
    store.SetString(kStoreKey, currentVersion);
}

void AppVersion::OnDestroy() {
    if (Instance() == this) isInitialized = false;
}

}  // namespace PellmarkTools::Core::Helpers
