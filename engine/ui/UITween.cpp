/*
 * Builds tweens that animate one property of a UI component from its current value to a target
 * over a duration. Each overload hands Tween::To a getter, a setter and the component itself as
 * the tween's target. The lambdas hold a raw pointer to the component, so that last argument
 * matters: it ties the tween to the object the pointer refers to.
 */
#include "engine/ui/UITween.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

TweenHandle UITween::Fade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return Tween::To([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to, duration, g);
}

TweenHandle UITween::Fade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return Tween::To([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, to, duration, g);
}

// Writes all four channels, alpha included, so running it together with Fade on the same graphic
// makes both tweens write the alpha.
TweenHandle UITween::Color(Graphic& graphic, const ::Color& to, float duration) {
    Graphic* g = &graphic;
    return Tween::To([g] { return g->color; }, [g](::Color c) { g->color = c; }, to, duration, g);
}

TweenHandle UITween::FillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return Tween::To([i] { return i->fillAmount; }, [i](float v) { i->fillAmount = v; }, to,
                     duration, i);
}

// Goes through SetValue rather than a field, so each step behaves like any other change of the
// slider's value.
TweenHandle UITween::Value(Slider& slider, float to, float duration) {
    Slider* s = &slider;
    return Tween::To([s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, to, duration, s);
}

TweenHandle UITween::AnchorPos(RectTransform& rect, Vector2 to, float duration) {
    RectTransform* r = &rect;
    return Tween::To([r] { return r->anchoredPosition; },
                     [r](Vector2 v) { r->anchoredPosition = v; }, to, duration, r);
}

// Writes x alone and leaves y as it is, so it can run beside AnchorPosY with a different duration.
TweenHandle UITween::AnchorPosX(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return Tween::To([r] { return r->anchoredPosition.x; },
                     [r](float v) { r->anchoredPosition.x = v; }, to, duration, r);
}

TweenHandle UITween::AnchorPosY(RectTransform& rect, float to, float duration) {
    RectTransform* r = &rect;
    return Tween::To([r] { return r->anchoredPosition.y; },
                     [r](float v) { r->anchoredPosition.y = v; }, to, duration, r);
}

TweenHandle UITween::SizeDelta(RectTransform& rect, Vector2 to, float duration) {
    RectTransform* r = &rect;
    return Tween::To([r] { return r->sizeDelta; }, [r](Vector2 v) { r->sizeDelta = v; }, to,
                     duration, r);
}
