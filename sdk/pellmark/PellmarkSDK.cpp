#include "sdk/pellmark/PellmarkSDK.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "sdk/pellmark/PellmarkSDKBehaviour.h"

namespace PellmarkSDK {

namespace {

// A weak handle, so an SDK object freed with its engine reads as absent.
Ref<PellmarkSDKBehaviour>& Registered() {
    static Ref<PellmarkSDKBehaviour> registered;
    return registered;
}

}  // namespace

AdvertisementManager& Advertisement() {
    return SetUp().Advertisement();
}

AnalyticsManager& Analytics() {
    return SetUp().Analytics();
}

CrossPromoManager& CrossPromo() {
    return SetUp().CrossPromo();
}

PrivacyManager& Privacy() {
    return SetUp().Privacy();
}

PellmarkSDKBehaviour* Instance() {
    return Registered().Get();
}

PellmarkSDKBehaviour& SetUp() {
    if (PellmarkSDKBehaviour* sdk = Registered().Get()) return *sdk;
    assert(Engine::HasCurrent() && "PellmarkSDK needs an engine");
    Log::Info("PellmarkSDK: no SDK object has woken yet; making one");
    GameObject* host = GameObject::Create("PellmarkSDK");
    PellmarkSDKBehaviour* sdk = host->AddComponent<PellmarkSDKBehaviour>();
    // Inside a scene build the engine defers Awake to the end of the build; the caller needs
    // the managers now (Awake runs once either way).
    sdk->Awake();
    assert(Registered().Get() == sdk);
    return *sdk;
}

bool Register(PellmarkSDKBehaviour& behaviour) {
    PellmarkSDKBehaviour* current = Registered().GetLive();
    if (current && current != &behaviour) return false;
    Registered() = &behaviour;
    return true;
}

void Unregister(PellmarkSDKBehaviour& behaviour) {
    if (Registered().Get() == &behaviour) Registered().Reset();
}

}  // namespace PellmarkSDK
