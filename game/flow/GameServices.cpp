/*
 * Forwards the game's requests to the ads, analytics, privacy, review, audio, haptics, tween and
 * camera code, and keeps no state of its own. Services whose Instance() returns a pointer are
 * tested first, and the request is dropped when there is none; the others are called directly. Two
 * functions still give the caller something when their target is missing: ShowInterstitial runs
 * the callback and CameraFieldOfView returns a default.
 */
#include "game/flow/GameServices.h"

#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/haptics/HapticsService.h"
#include "sdk/pellmark/AdvertisementManager.h"
#include "sdk/pellmark/AnalyticsManager.h"
#include "sdk/pellmark/CrossPromoManager.h"
#include "sdk/pellmark/ILevel.h"
#include "sdk/pellmark/PellmarkSDK.h"
#include "sdk/pellmark/PrivacyManager.h"
#include "toolkit/audio/AudioManager.h"
#include "toolkit/remote_config/EasyRemoteConfig.h"
#include "toolkit/review/EasyReview.h"
#include "toolkit/sorb/Advertisement.h"

using PellmarkTools::SorbManager::Advertisement;

std::shared_ptr<PellmarkSDK::ILevel> GameServices::GetLevel(int levelNumber) {
    return PellmarkSDK::Analytics().GetLevel(levelNumber);
}

void GameServices::InitializeAnalytics() {
    AnalyticsService::Instance().Initialize();
}

void GameServices::ShowInterstitial(const std::string& placement, std::function<void()> callback) {
    // The callback is moved into the wrapper, so this branch has to return: going on would test
    // and call a moved-from function.
    if (Advertisement* ads = Advertisement::Instance()) {
        ads->ShowInterstitial(placement, std::move(callback));
        return;
    }
    // Without the wrapper no ad can show: the caller's callback runs at once, as the
    // wrapper itself does when it shows none.
    if (callback) callback();
}

void GameServices::ShowBanner(bool force) {
    // Without the wrapper the request is dropped, not queued, so a banner asked for too early has
    // to be asked for again.
    if (Advertisement* ads = Advertisement::Instance()) ads->ShowBanner(force);
}

void GameServices::SetAdsVerboseLogging(bool on) {
    AdNetwork::Instance().SetVerboseLogging(on);
}

void GameServices::ShowCrossPromoInterstitial(std::function<void()> onClosed) {
    PellmarkSDK::CrossPromo().ShowInterstitial(std::move(onClosed));
}

void GameServices::ShowCrossPromoSquare() {
    PellmarkSDK::CrossPromo().ShowSquare();
}

void GameServices::ShowAdTestSuite() {
    PellmarkSDK::Advertisement().ShowTestSuite();
}

void GameServices::HideCrossPromoSquare() {
    PellmarkSDK::CrossPromo().HideSquare();
}

bool GameServices::CountryHasPolicy() {
    return PellmarkSDK::Privacy().CountryHasPolicy();
}

void GameServices::ShowPrivacyForm() {
    PellmarkSDK::Privacy().ShowPrivacyForm();
}

void GameServices::ShowReview() {
    if (auto* review = PellmarkTools::EasyReviews::EasyReview::Instance()) review->Show();
}

void GameServices::InitializeRemoteConfig() {
    if (auto* rc = PellmarkTools::EasyRemoteConfigs::EasyRemoteConfig::Instance()) rc->Initialize();
}

void GameServices::PlaySoundNamed(const std::string& member, std::optional<float> volume) {
    using PellmarkTools::AudioManager::AudioManager;
    // An empty volume becomes the manager's kDefault marker; an explicit 0 has a value, so it is
    // passed on as 0.
    if (AudioManager* audio = AudioManager::Instance())
        audio->Play(member, volume.value_or(AudioManager::kDefault), AudioManager::kDefault);
}

void GameServices::MuteAllChannels(bool mute) {
    if (auto* audio = PellmarkTools::AudioManager::AudioManager::Instance())
        audio->MuteAllChannels(mute);
}

void GameServices::PlayHaptic(HapticType type) {
    HapticsService::Play(type);
}

void GameServices::DelayedCallRealtime(float seconds, std::function<void()> callback) {
    // The last argument selects real time, so the delay does not stretch or stop with the game's
    // time scale.
    Tween::DelayedCall(seconds, std::move(callback), true);
}

void GameServices::SetTweenCapacity(int tweeners, int sequences) {
    Tweens::SetCapacity(tweeners, sequences);
}

float GameServices::CameraFieldOfView() {
    Camera* cam = Camera::Main();
    // The fallback keeps callers that add this angle to others, such as LevelManager::SetMaxFOV,
    // working in a scene without a main camera.
    return cam ? cam->fieldOfView : 60.0f;
}
