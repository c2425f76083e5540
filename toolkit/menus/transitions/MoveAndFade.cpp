/*
 * Slides and fades a menu body in one run, with a separate delay, duration and curve for each
 * effect. Begin sets both start values and records the body's size for this menu, At asks a Window
 * per effect whether and how far to move it, and End sets both end values and forgets the size.
 * The fade needs only the opacity group and the slide only the rectangle, so either works without
 * the other.
 */
#include "toolkit/menus/transitions/MoveAndFade.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "toolkit/menus/Menu.h"
#include "toolkit/menus/transitions/TransitionFields.h"
#include "toolkit/menus/transitions/Window.h"

namespace PellmarkTools::Menus::Transitions {

namespace {

void FadeMenu(Menu& menu, float alpha) {
    if (Body* body = menu.GetBody())
        if (CanvasGroup* group = body->OpacityGroup()) group->alpha = alpha;
}

RectTransform* MenuRect(Menu& menu) {
    Body* body = menu.GetBody();
    return body ? body->LayoutRect() : nullptr;
}

}  // namespace

Vector2 MoveAndFade::SizeOf(const Menu& menu, const RectTransform& rect) const {
    auto it = _sizes.find(&menu);
    return it != _sizes.end() ? it->second : rect.Size();
}

float MoveAndFade::MoveFadeProperties::TotalDuration() const {
    // A fade of 0.1 + 0.25 s and a move of 0.2 + 0.3 s give max(0.35, 0.5) = 0.5 s.
    return std::max(FadeDelay + FadeDuration, MoveDelay + MoveDuration);
}

void MoveAndFade::Begin(Menu& menu) {
    const MoveFadeProperties& p = _moveFadeProperties;
    FadeMenu(menu, p.FromAlpha);
    if (RectTransform* rect = MenuRect(menu)) {
        _sizes[&menu] = rect->Size();
        rect->anchoredPosition = Vector2::Scale(p.FromPosition, rect->Size());
    }
}

void MoveAndFade::At(Menu& menu, float elapsed) {
    const MoveFadeProperties& p = _moveFadeProperties;
    float t = 0.0f;
    // When Progress returns false the alpha is not written, so the value set by Begin or an
    // earlier frame stays.
    if (Window{p.FadeDelay, p.FadeDuration}.Progress(elapsed, p.FadeCurve, t))
        FadeMenu(menu, p.FromAlpha + Mathf::Clamp01(t) * (p.ToAlpha - p.FromAlpha));
    // Here t is used unclamped: 1.1 on the way from (0, -1) to (0, 0) puts the body a tenth of its
    // height past the end.
    if (Window{p.MoveDelay, p.MoveDuration}.Progress(elapsed, p.MoveCurve, t))
        if (RectTransform* rect = MenuRect(menu))
            rect->anchoredPosition = Vector2::Scale(
                p.FromPosition + (p.ToPosition - p.FromPosition) * t, SizeOf(menu, *rect));
}

void MoveAndFade::End(Menu& menu) {
    const MoveFadeProperties& p = _moveFadeProperties;
    // Both end values are written whatever the windows say, because the last frame's At ran before
    // the total time was reached.
    FadeMenu(menu, p.ToAlpha);
    if (RectTransform* rect = MenuRect(menu))
        rect->anchoredPosition = Vector2::Scale(p.ToPosition, SizeOf(menu, *rect));
    _sizes.erase(&menu);
}

void MoveAndFade::Read(const nlohmann::json& doc, const std::string& label) {
    // The pointer leads into doc, not into the temporary reader, so the second reader below can
    // use it.
    const nlohmann::json* props = TransitionFields(doc, label).Object("moveFadeProperties");
    if (!props) return;
    TransitionFields f(*props, label);
    MoveFadeProperties& p = _moveFadeProperties;
    f.Read("FromAlpha", p.FromAlpha);
    f.Read("ToAlpha", p.ToAlpha);
    f.Read("FadeDelay", p.FadeDelay);
    f.Read("FadeDuration", p.FadeDuration);
    f.Read("FadeCurve", p.FadeCurve);
    f.Read("MoveDelay", p.MoveDelay);
    f.Read("MoveDuration", p.MoveDuration);
    f.Read("MoveCurve", p.MoveCurve);
    f.Read("FromPosition", p.FromPosition);
    f.Read("ToPosition", p.ToPosition);
}

}  // namespace PellmarkTools::Menus::Transitions
