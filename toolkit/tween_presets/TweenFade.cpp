/*
 * Fades a CanvasGroup in two ways: the base Play goes through SetToStartValue and CreateTween,
 * while Display works on the group directly and uses only the two alphas and the duration.
 */
#include "toolkit/tween_presets/TweenFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/UITween.h"

namespace PellmarkTools::TweenAnimations {

RUBBLE_REGISTER_COMPONENT(TweenFade, TweenAnimation, [](TypeInfo& t) {
    t.Field("startAlpha", &TweenFade::startAlpha).Field("endAlpha", &TweenFade::endAlpha);
})

RUBBLE_REGISTER_METHODS(TweenFade, [](MethodTable<TweenFade>& m) {
    m.MethodWith<bool>("Display", [](TweenFade& f, bool v) {
         // A scene binding passes only the visibility, so fading is fixed to on here.
         f.Display(v, true);
     }).Method("UpdateOpacityGroup", &TweenFade::UpdateOpacityGroup);
})

CanvasGroup* TweenFade::Group() {
    if (!opacityGroup.Get()) opacityGroup = gameObject().GetComponent<CanvasGroup>();
    return opacityGroup.Get();
}

TweenHandle TweenFade::CreateTween(bool forward) {
    CanvasGroup* group = Group();
    if (!group) return {};
    return UITween::Fade(*group, forward ? endAlpha : startAlpha, duration);
}

void TweenFade::SetToStartValue(bool forward) {
    if (CanvasGroup* group = Group()) group->alpha = forward ? startAlpha : endAlpha;
}

TweenHandle TweenFade::Display(bool value, bool withFade) {
    CanvasGroup* group = Group();
    if (!group) return {};
    // With the default alphas, true heads for 1 and false for 0.
    const float to = value ? endAlpha : startAlpha;
    if (withFade) return UITween::Fade(*group, to, duration);
    group->alpha = to;
    return {};
}

void TweenFade::UpdateOpacityGroup(bool value) {
    // Alpha is untouched here, and Display leaves these flags alone, so a caller who wants both
    // effects must make both calls.
    if (CanvasGroup* group = Group()) {
        group->interactable = value;
        group->blocksRaycasts = value;
    }
}

}  // namespace PellmarkTools::TweenAnimations
