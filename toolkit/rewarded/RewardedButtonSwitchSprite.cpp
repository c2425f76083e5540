/*
 * Reacts to the base class's availability callbacks by changing the picture, the button's
 * interactable state and a stepped spin, and separately drives a draining ring. Two tweens do the
 * moving: rotateTweener starts and ends in the availability callbacks, progressionTween in
 * StartProgression and OnDisable. Both reach their image through a Ref checked on every tick, so
 * an image that goes away does no harm. The overrides of OnEnable and OnDisable call the base
 * first.
 */
#include "toolkit/rewarded/RewardedButtonSwitchSprite.h"

#include <cmath>

#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons {

namespace {

// The names follow the enumerators' order, Right = 0 then Left = 1, so a new direction goes at the
// same position in both lists.
[[maybe_unused]] const bool kDirectionNames =
    EnumRegistry::RegisterSequential<RewardedButtonSwitchSprite::RotationDirections>(
        {"Right", "Left"});

}  // namespace

RUBBLE_REGISTER_COMPONENT(RewardedButtonSwitchSprite, RewardedButton, [](TypeInfo& t) {
    t.Field("button", &RewardedButtonSwitchSprite::button)
        .Field("image", &RewardedButtonSwitchSprite::image)
        .Field("spriteVideoAvailable", &RewardedButtonSwitchSprite::spriteVideoAvailable)
        .Field("spriteVideoNotAvailable", &RewardedButtonSwitchSprite::spriteVideoNotAvailable)
        .Field("rotateVideoNotAvailable", &RewardedButtonSwitchSprite::rotateVideoNotAvailable)
        .Field("rotateSpeed", &RewardedButtonSwitchSprite::rotateSpeed)
        .Field("rotateStep", &RewardedButtonSwitchSprite::rotateStep)
        .Field("rotationDirection", &RewardedButtonSwitchSprite::rotationDirection)
        .Field("imageProgression", &RewardedButtonSwitchSprite::imageProgression)
        .Field("autoProgression", &RewardedButtonSwitchSprite::autoProgression)
        .Field("autoProgressionDuration", &RewardedButtonSwitchSprite::autoProgressionDuration)
        .Field("showProgression", &RewardedButtonSwitchSprite::showProgression);
})

RUBBLE_REGISTER_METHODS(RewardedButtonSwitchSprite, [](MethodTable<RewardedButtonSwitchSprite>& m) {
    m.Method("ShowProgression", &RewardedButtonSwitchSprite::ShowProgression)
        .Method("StartProgression", &RewardedButtonSwitchSprite::StartProgression);
})

void RewardedButtonSwitchSprite::OnEnable() {
    RewardedButton::OnEnable();
    // A showProgression set beforehand keeps the ring visible without a countdown. With
    // autoProgression a ring hidden here is turned on again at once by StartProgression.
    if (Image* ring = imageProgression.Get(); ring && !showProgression)
        ring->gameObject().SetActive(false);
    if (autoProgression) StartProgression(autoProgressionDuration);
}

void RewardedButtonSwitchSprite::OnDisable() {
    RewardedButton::OnDisable();
    // Clearing the flag makes the next OnEnable hide the ring again.
    showProgression = false;
    progressionTween.Kill();
}

void RewardedButtonSwitchSprite::OnDestroy() {
    rotateTweener.Kill();
    progressionTween.Kill();
}

void RewardedButtonSwitchSprite::ShowProgression() {
    showProgression = true;
    if (Image* ring = imageProgression.Get()) ring->gameObject().SetActive(true);
}

void RewardedButtonSwitchSprite::StartProgression(float _duration) {
    ShowProgression();
    Image* ring = imageProgression.Get();
    if (!ring) return;
    ring->fillAmount = 1.0f;
    // An earlier countdown has to end first, or two tweens would write fillAmount in turn.
    progressionTween.Kill();
    Ref<Image> ringRef(ring);
    // With a _duration of 3 the fill is 1 at the start, 0.5 after 1.5 seconds and 0 after 3.
    progressionTween = Tween::Value(1.0f, 0.0f, _duration, [ringRef](float v) {
                           if (Image* r = ringRef.Get()) r->fillAmount = v;
                       }).SetEase(Ease::Linear);
}

void RewardedButtonSwitchSprite::OnRewardedVideoAvailable() {
    if (Image* picture = image.Get()) {
        if (spriteVideoAvailable) picture->sprite = spriteVideoAvailable;
        // The spin can stop at any position, so the ready picture is set upright.
        picture->transform().SetLocalRotation(Quaternion::Identity());
    }
    if (Button* b = button.Get()) b->interactable = true;
    rotateTweener.Kill();
    rotateTweener.Reset();
}

void RewardedButtonSwitchSprite::OnRewardedVideoNotAvailable() {
    Image* picture = image.Get();
    if (picture && spriteVideoNotAvailable) picture->sprite = spriteVideoNotAvailable;
    if (Button* b = button.Get()) b->interactable = false;
    // A repeated call leaves a running spin alone instead of starting it again from 0.
    if (!rotateVideoNotAvailable || !picture || rotateTweener.IsActive()) return;
    // A rotateStep of 8 gives 45 degrees; zero or less counts as 1, which avoids dividing by zero.
    const float step = 360.0f / static_cast<float>(rotateStep > 0 ? rotateStep : 1);
    const float turn = rotationDirection == RotationDirections::Right ? 360.0f : -360.0f;
    Ref<Image> pictureRef(picture);
    // The picture ticks from position to position rather than turning smoothly.
    rotateTweener = Tween::Value(0.0f, turn, rotateSpeed,
                                 [pictureRef, step](float v) {
                                     Image* p = pictureRef.Get();
                                     if (!p) return;
                                     // Rounds down to a whole step: with 45 degrees, 100 becomes
                                     // 90, 400 becomes 360 and -100 becomes -135.
                                     float angle = std::floor(v / step) * step;
                                     p->transform().SetLocalRotation(
                                         Quaternion::AngleAxis(angle, Vector3::Forward()));
                                 })
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Incremental);
}

}  // namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons
