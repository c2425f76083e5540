/*
 * Blends the local scale of a menu body's transform from a start to an end value over the run,
 * doing nothing while the menu has no body.
 */
#include "toolkit/menus/transitions/Scale.h"

#include "engine/core/Transform.h"
#include "toolkit/menus/Menu.h"
#include "toolkit/menus/transitions/TransitionFields.h"

namespace PellmarkTools::Menus::Transitions {

namespace {

void ScaleMenu(Menu& menu, const Vector3& scale) {
    if (Body* body = menu.GetBody()) body->transform().SetLocalScale(scale);
}

}  // namespace

void Scale::Begin(Menu& menu) {
    ScaleMenu(menu, _from);
}

void Scale::At(Menu& menu, float elapsed) {
    // A duration of zero or less counts as finished, without dividing by it.
    float t = Eval(_curve, _duration > 0.0f ? elapsed / _duration : 1.0f);
    // From 0.5 to 1 on an axis, t = 0.4 gives 0.5 + 0.5 * 0.4 = 0.7.
    ScaleMenu(menu, _from + (_to - _from) * t);
}

void Scale::End(Menu& menu) {
    ScaleMenu(menu, _to);
}

void Scale::Read(const nlohmann::json& doc, const std::string& label) {
    TransitionFields f(doc, label);
    f.Read("duration", _duration);
    f.Read("curve", _curve);
    f.Read("from", _from);
    f.Read("to", _to);
}

}  // namespace PellmarkTools::Menus::Transitions
