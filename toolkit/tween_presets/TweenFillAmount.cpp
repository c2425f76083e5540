/*
 * Gives the base Play its two fill-amount steps, the immediate jump and the tween. Both fetch the
 * image through Target(), which keeps it once found.
 */
#include "toolkit/tween_presets/TweenFillAmount.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/UITween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenFillAmount, TweenAnimation, [](TypeInfo& t) {
    t.Field("startFillAmount", &TweenFillAmount::startFillAmount)
        .Field("endFillAmount", &TweenFillAmount::endFillAmount);
})

Image* TweenFillAmount::Target() {
    if (!image.Get()) image = gameObject().GetComponent<Image>();
    return image.Get();
}

TweenHandle TweenFillAmount::CreateTween(bool forward) {
    Image* target = Target();
    if (!target) return {};
    return UITween::FillAmount(*target, forward ? endFillAmount : startFillAmount, duration);
}

void TweenFillAmount::SetToStartValue(bool forward) {
    // Picks the opposite end from CreateTween: forward with the defaults sets 0 here, and the
    // tween then runs to 1.
    if (Image* target = Target()) target->fillAmount = forward ? startFillAmount : endFillAmount;
}

}  // namespace PellmarkTools::TweenAnimations
