/*
 * Owns the four managers and sets their lifetime: Awake claims the single registration and builds
 * them, Update advances those that need it, and OnDestroy gives the registration up. The
 * _registered flag separates the object that holds the claim from a duplicate, whose manager
 * pointers stay null.
 */
#include "sdk/pellmark/PellmarkSDKBehaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/pellmark/AdvertisementManager.h"
#include "sdk/pellmark/AnalyticsManager.h"
#include "sdk/pellmark/CrossPromoManager.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "sdk/pellmark/PrivacyManager.h"

namespace PellmarkSDK {

// Defined here because the header only forward-declares the managers, and unique_ptr needs their
// complete types to delete them.
PellmarkSDKBehaviour::~PellmarkSDKBehaviour() = default;

void PellmarkSDKBehaviour::Awake() {
    // SetUp calls Awake directly and the engine may call it again; a second pass would replace the
    // managers and leave earlier references dangling.
    if (_registered) return;
    // The accessors find this object from here on, before its managers exist, so code added ahead
    // of the last make_unique must not go through them.
    if (!Register(*this)) {
        Log::Warning("PellmarkSDK: a second SDK object '" + gameObject().Name() +
                     "' is destroyed; one is already set up");
        Object::Destroy(&gameObject());
        return;
    }
    _registered = true;
    bool headless = Engine::Current().Config().headless;
    _settings = PellmarkSettings::Load();
    _advertisement = std::make_unique<AdvertisementManager>();
    _analytics = std::make_unique<AnalyticsManager>();
    _crossPromo = std::make_unique<CrossPromoManager>(gameObject(), _settings, headless);
    _privacy = std::make_unique<PrivacyManager>(gameObject(), _settings, headless);
    // The maker's SDK brings up the services it wraps.
    AnalyticsService::Instance().Initialize();
    AdNetwork::Instance();
    if (transform().Parent() == nullptr) SceneManager::DontDestroyOnLoad(&gameObject());
}

void PellmarkSDKBehaviour::Update() {
    // A duplicate has no managers to advance.
    if (!_registered) return;
    // Unscaled time keeps the page timers running while the game's time scale is 0.
    float dt = Time::unscaledDeltaTime();
    _advertisement->Update();
    _crossPromo->Update(dt);
    _privacy->Update(dt);
}

void PellmarkSDKBehaviour::OnDestroy() {
    if (_registered) Unregister(*this);
    _registered = false;
}

// Early, so the SDK's managers exist before the game's components wake and call them.
RUBBLE_REGISTER_COMPONENT(PellmarkSDKBehaviour, Component, [](TypeInfo& t) { t.Order(-10000); })

}  // namespace PellmarkSDK
