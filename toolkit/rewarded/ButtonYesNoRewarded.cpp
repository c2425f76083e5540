/*
 * Holds back the No button of a rewarded offer each time the component is enabled, then reveals
 * it. OnEnable hides the canvas group and starts a delayed call kept in _reveal; OnDisable cancels
 * that call if it is still pending.
 */
#include "toolkit/rewarded/ButtonYesNoRewarded.h"

#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITween.h"

namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons {

RUBBLE_REGISTER_COMPONENT(ButtonYesNoRewarded, Component, [](TypeInfo& t) {
    t.Field("noButtonCanvasGroup", &ButtonYesNoRewarded::noButtonCanvasGroup)
        .Field("noButtonDelay", &ButtonYesNoRewarded::noButtonDelay)
        .Field("OnNo", &ButtonYesNoRewarded::OnNo)
        .Field("OnYesBeforeRewarded", &ButtonYesNoRewarded::OnYesBeforeRewarded)
        .Field("OnYesAfterRewarded", &ButtonYesNoRewarded::OnYesAfterRewarded);
})

RUBBLE_REGISTER_METHODS(ButtonYesNoRewarded, [](MethodTable<ButtonYesNoRewarded>& m) {
    m.Method("OnClickNo", &ButtonYesNoRewarded::OnClickNo)
        .Method("OnClickYesBeforeRewarded", &ButtonYesNoRewarded::OnClickYesBeforeRewarded)
        .Method("OnClickYesAfterRewarded", &ButtonYesNoRewarded::OnClickYesAfterRewarded);
})

void ButtonYesNoRewarded::OnEnable() {
    CanvasGroup* group = noButtonCanvasGroup.Get();
    // With no group assigned, nothing is hidden and no delay is started.
    if (!group) return;
    _reveal.Kill();
    group->alpha = 0.0f;
    // Zero alpha alone would leave the invisible button clickable, so input is switched off as
    // well.
    group->interactable = false;
    group->blocksRaycasts = false;
    // The delayed call holds a Ref and looks the group up again when it fires, since the group may
    // be gone by then.
    Ref<CanvasGroup> groupRef(group);
    _reveal = Tween::DelayedCall(
        noButtonDelay,
        [groupRef] {
            CanvasGroup* g = groupRef.Get();
            if (!g) return;
            // Input returns as the fade starts, not when it ends: with the default delay the
            // button reacts from 1 s and is opaque at 1.25 s.
            g->interactable = true;
            g->blocksRaycasts = true;
            UITween::Fade(*g, 1.0f, 0.25f).SetUpdate(true);
        },
        true);
}

void ButtonYesNoRewarded::OnDisable() {
    _reveal.Kill();
}

}  // namespace PellmarkTools::SorbManager::Advertisements::RewardedButtons
