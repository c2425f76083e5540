/*
 * Slides a menu body by setting its anchored position to a multiple of the body's size. Begin
 * records that size per menu, At and End scale by it, and End drops it, so one asset can drive
 * several menus at once.
 */
#include "toolkit/menus/transitions/Move.h"

#include "toolkit/menus/Menu.h"
#include "toolkit/menus/transitions/TransitionFields.h"

namespace PellmarkTools::Menus::Transitions {

namespace {

RectTransform* Rect(Menu& menu) {
    Body* body = menu.GetBody();
    return body ? body->LayoutRect() : nullptr;
}

}  // namespace

Vector2 Move::SizeOf(const Menu& menu, const RectTransform& rect) const {
    auto it = _sizes.find(&menu);
    return it != _sizes.end() ? it->second : rect.Size();
}

void Move::Begin(Menu& menu) {
    RectTransform* rect = Rect(menu);
    if (!rect) return;
    // Overwrites a size left by a run that was stopped before End, so each start measures afresh.
    _sizes[&menu] = rect->Size();
    rect->anchoredPosition = Vector2::Scale(_from, rect->Size());
}

void Move::At(Menu& menu, float elapsed) {
    RectTransform* rect = Rect(menu);
    if (!rect) return;
    float t = Eval(_curve, _duration > 0.0f ? elapsed / _duration : 1.0f);
    // From (0, -1) to (0, 0) at t = 0.25 on a 400 by 300 body gives (0, -0.75 * 300) = (0, -225).
    rect->anchoredPosition = Vector2::Scale(_from + (_to - _from) * t, SizeOf(menu, *rect));
}

void Move::End(Menu& menu) {
    if (RectTransform* rect = Rect(menu))
        rect->anchoredPosition = Vector2::Scale(_to, SizeOf(menu, *rect));
    _sizes.erase(&menu);
}

void Move::Read(const nlohmann::json& doc, const std::string& label) {
    TransitionFields f(doc, label);
    f.Read("duration", _duration);
    f.Read("curve", _curve);
    f.Read("from", _from);
    f.Read("to", _to);
}

}  // namespace PellmarkTools::Menus::Transitions
