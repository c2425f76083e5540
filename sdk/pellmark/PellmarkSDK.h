#pragma once

#include "sdk/pellmark/AdvertisementManager.h"
#include "sdk/pellmark/AnalyticsManager.h"
#include "sdk/pellmark/CrossPromoManager.h"
#include "sdk/pellmark/ILevel.h"
#include "sdk/pellmark/PrivacyManager.h"

// The maker's SDK front: static accessors to its four managers. The SDK sets itself up from its
// own scene object (PellmarkSDKBehaviour); the game never initialises it. When no such object
// has woken yet, the first accessor call makes one (a root object named "PellmarkSDK", kept
// across scene loads). An engine must exist.
namespace PellmarkSDK {

class PellmarkSDKBehaviour;

// Ads: availability, interstitials, rewarded videos, banner, rewarded offers, test suite.
AdvertisementManager& Advertisement();
// Analytics: the per-level handles.
AnalyticsManager& Analytics();
// Cross-promotion: the interstitial page and the corner square.
CrossPromoManager& CrossPromo();
// Privacy: the policy and consent answers and the consent form.
PrivacyManager& Privacy();

// The registered SDK object, or null when none is set up.
PellmarkSDKBehaviour* Instance();
// The registered SDK object, made now when none is set up.
PellmarkSDKBehaviour& SetUp();

// Called by PellmarkSDKBehaviour: registers it; false when another one is registered.
bool Register(PellmarkSDKBehaviour& behaviour);
// Called by PellmarkSDKBehaviour: unregisters it (ignored when it is not the registered one).
void Unregister(PellmarkSDKBehaviour& behaviour);

}  // namespace PellmarkSDK
