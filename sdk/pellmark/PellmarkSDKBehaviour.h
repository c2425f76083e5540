#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "sdk/pellmark/PellmarkSettings.h"

namespace PellmarkSDK {

class AdvertisementManager;
class AnalyticsManager;
class CrossPromoManager;
class PrivacyManager;

// The maker's SDK's own scene object: at Awake it reads "sdk.json", initialises the analytics
// service, starts the ad network and registers the four managers that the PellmarkSDK
// accessors return; every frame it advances them; when destroyed it unregisters them. One per
// run: a second one destroys its own object. Put it in the main scene (it keeps itself across
// scene loads); when none is there, the first use of an accessor makes one.
class PellmarkSDKBehaviour : public Component {
    RUBBLE_COMPONENT(PellmarkSDKBehaviour)

public:
    ~PellmarkSDKBehaviour() override;

    AdvertisementManager& Advertisement() { return *_advertisement; }
    AnalyticsManager& Analytics() { return *_analytics; }
    CrossPromoManager& CrossPromo() { return *_crossPromo; }
    PrivacyManager& Privacy() { return *_privacy; }
    const PellmarkSettings& Settings() const { return _settings; }

    // Registers the managers (the accessors reach them from now on).
    void Awake() override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    PellmarkSettings _settings;
    std::unique_ptr<AdvertisementManager> _advertisement;
    std::unique_ptr<AnalyticsManager> _analytics;
    std::unique_ptr<CrossPromoManager> _crossPromo;
    std::unique_ptr<PrivacyManager> _privacy;
    bool _registered = false;
};

}  // namespace PellmarkSDK
