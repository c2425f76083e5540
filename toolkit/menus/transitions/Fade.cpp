/*
 * Drives the opacity of a menu body's canvas group through a timed run: the start value, a blend
 * by elapsed time, then the exact end value. A missing body or group is skipped quietly.
 */
#include "toolkit/menus/transitions/Fade.h"

#include "engine/core/Mathf.h"
#include "toolkit/menus/Menu.h"
#include "toolkit/menus/transitions/TransitionFields.h"

namespace PellmarkTools::Menus::Transitions {

namespace {

void SetAlpha(Menu& menu, float alpha) {
    if (Body* body = menu.GetBody())
        if (CanvasGroup* group = body->OpacityGroup()) group->alpha = alpha;
}

}  // namespace

void Fade::Begin(Menu& menu) {
    SetAlpha(menu, _fromAlpha);
}

void Fade::At(Menu& menu, float elapsed) {
    // A duration of zero or less counts as finished, which also avoids the division. With the
    // default fields, 0.1 s gives 0.1 / 0.25 = 0.4, so alpha 0.4.
    float t = Mathf::Clamp01(Eval(_curve, _duration > 0.0f ? elapsed / _duration : 1.0f));
    SetAlpha(menu, _fromAlpha + t * (_toAlpha - _fromAlpha));
}

void Fade::End(Menu& menu) {
    SetAlpha(menu, _toAlpha);
}

void Fade::Read(const nlohmann::json& doc, const std::string& label) {
    TransitionFields f(doc, label);
    f.Read("duration", _duration);
    f.Read("fromAlpha", _fromAlpha);
    f.Read("toAlpha", _toAlpha);
    f.Read("curve", _curve);
}

}  // namespace PellmarkTools::Menus::Transitions
