#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/tween/TweenHandle.h"

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

// Tween shortcuts for UI values. Each tween targets the component it changes, so
// Tweens::Kill(component) finds it, and it is dropped silently once the component is gone.
class UITween {
public:
    // A group's opacity.
    static TweenHandle Fade(CanvasGroup& group, float to, float duration);
    // A graphic's colour alpha.
    static TweenHandle Fade(Graphic& graphic, float to, float duration);
    // A graphic's colour.
    static TweenHandle Color(Graphic& graphic, const ::Color& to, float duration);
    // An image's fill amount.
    static TweenHandle FillAmount(Image& image, float to, float duration);
    // A slider's value (raising onValueChanged as it moves).
    static TweenHandle Value(Slider& slider, float to, float duration);
    // A rectangle's anchored position, or one of its coordinates.
    static TweenHandle AnchorPos(RectTransform& rect, Vector2 to, float duration);
    static TweenHandle AnchorPosX(RectTransform& rect, float to, float duration);
    static TweenHandle AnchorPosY(RectTransform& rect, float to, float duration);
    // A rectangle's size beyond its anchors.
    static TweenHandle SizeDelta(RectTransform& rect, Vector2 to, float duration);
};
