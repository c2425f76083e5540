/*
 * Changes the opacity and local scale of a menu body in one run, each effect with its own delay,
 * duration and curve. Begin applies both start values, At updates whichever effect its Window
 * reports on, and End applies both end values. No state is kept per menu, so menus sharing the
 * asset do not affect each other.
 */
#include "toolkit/menus/transitions/Pop.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "toolkit/menus/Menu.h"
#include "toolkit/menus/transitions/TransitionFields.h"
#include "toolkit/menus/transitions/Window.h"

namespace PellmarkTools::Menus::Transitions {

namespace {

void PopAlpha(Menu& menu, float alpha) {
    if (Body* body = menu.GetBody())
        if (CanvasGroup* group = body->OpacityGroup()) group->alpha = alpha;
}

void SetScale(Menu& menu, const Vector3& scale) {
    if (Body* body = menu.GetBody()) body->transform().SetLocalScale(scale);
}

}  // namespace

float Pop::PopProperties::TotalDuration() const {
    // A fade of 0 + 0.25 s and a scale of 0.1 + 0.25 s give max(0.25, 0.35) = 0.35 s.
    return std::max(FadeDelay + FadeDuration, ScaleDelay + ScaleDuration);
}

void Pop::Begin(Menu& menu) {
    PopAlpha(menu, _popProperties.FromAlpha);
    SetScale(menu, _popProperties.FromScale);
}

void Pop::At(Menu& menu, float elapsed) {
    const PopProperties& p = _popProperties;
    float t = 0.0f;
    // Alpha is clamped so that an overshooting curve cannot leave the range between FromAlpha and
    // ToAlpha.
    if (Window{p.FadeDelay, p.FadeDuration}.Progress(elapsed, p.FadeCurve, t))
        PopAlpha(menu, p.FromAlpha + Mathf::Clamp01(t) * (p.ToAlpha - p.FromAlpha));
    // The scale may overshoot: with the default scales, t = 1.1 gives 1.1 on each axis until a
    // later frame or End brings it back.
    if (Window{p.ScaleDelay, p.ScaleDuration}.Progress(elapsed, p.ScaleCurve, t))
        SetScale(menu, p.FromScale + (p.ToScale - p.FromScale) * t);
}

void Pop::End(Menu& menu) {
    PopAlpha(menu, _popProperties.ToAlpha);
    SetScale(menu, _popProperties.ToScale);
}

void Pop::Read(const nlohmann::json& doc, const std::string& label) {
    // The fields sit in a nested object; when it is absent or of the wrong kind, all the
    // properties keep their values.
    const nlohmann::json* props = TransitionFields(doc, label).Object("popProperties");
    if (!props) return;
    TransitionFields f(*props, label);
    PopProperties& p = _popProperties;
    f.Read("FromAlpha", p.FromAlpha);
    f.Read("ToAlpha", p.ToAlpha);
    f.Read("FadeDelay", p.FadeDelay);
    f.Read("FadeDuration", p.FadeDuration);
    f.Read("FadeCurve", p.FadeCurve);
    f.Read("ScaleDelay", p.ScaleDelay);
    f.Read("ScaleDuration", p.ScaleDuration);
    f.Read("ScaleCurve", p.ScaleCurve);
    f.Read("FromScale", p.FromScale);
    f.Read("ToScale", p.ToScale);
}

}  // namespace PellmarkTools::Menus::Transitions
