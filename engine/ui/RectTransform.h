#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/platform/Rect.h"
#include "engine/ui/Affine2D.h"

class Canvas;

// The rectangle of a UI element, placed relative to its parent's rectangle (the nearest
// ancestor with a RectTransform). anchorMin and anchorMax are fractions of the parent's
// rectangle (equal values pin a point, different values stretch); sizeDelta is the size
// beyond the anchored span; anchoredPosition moves the pivot from the anchor point that the
// pivot picks between the anchors. offsetMin / offsetMax are the same state seen as the
// distances of the lower-left and upper-right corners from their anchors. The object's
// Transform keeps the hierarchy and adds its local rotation (about the view axis) and scale
// about the pivot; its position is not used. Sizes are canvas units. A root canvas' own
// rectangle always covers the screen.
class RectTransform final : public Component {
    RUBBLE_COMPONENT(RectTransform)

public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    // Raised by the layout pass when the rectangle's size changed since the last pass.
    Event<> onDimensionsChanged;

    // The lower-left corner's offset from its anchor.
    Vector2 OffsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    // Moves the lower-left corner; the upper-right one stays.
    void SetOffsetMin(Vector2 offset);
    // The upper-right corner's offset from its anchor.
    Vector2 OffsetMax() const {
        return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot);
    }
    // Moves the upper-right corner; the lower-left one stays.
    void SetOffsetMax(Vector2 offset);
    // Anchors the rectangle to the whole parent, inset by the given margins (canvas units).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Pins the rectangle at one anchor point (and pivot) with a size and position.
    void Place(Vector2 anchor, Vector2 size, Vector2 position = {}, Vector2 pivotPoint = {-1, -1});
    // Sets the width (axis 0) or height (axis 1) keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The parent's rectangle component (nearest ancestor that has one), or null.
    RectTransform* ParentRect() const;
    // The root canvas above or at this element, or null when there is none.
    Canvas* RootCanvas() const;
    // The root canvas' pixels per canvas unit (1 outside a canvas).
    float ScaleFactor() const;
    // The size of the rectangle in its own units.
    Vector2 Size() const { return LocalRect().Size(); }
    // The rectangle in its own space: the pivot is at the origin.
    Rect LocalRect() const;
    // The rectangle within a parent rectangle given in the parent's own space.
    Rect LocalRectIn(const Rect& parentRect) const;
    // The map from this element's space into the parent's space, for a given parent rectangle.
    Affine2D LocalMatrixIn(const Rect& parentRect) const;
    // The map from this element's space into root canvas units (origin bottom-left).
    Affine2D LocalToCanvas() const;
    // The map from this element's space into screen pixels.
    Affine2D LocalToScreen() const;
    // The bounding box of the rectangle in screen pixels.
    Rect ScreenRect() const;
    // The pivot's position in screen pixels.
    Vector2 ScreenPivot() const { return LocalToScreen().Apply({}); }
    // A screen pixel in this element's space.
    Vector2 ScreenToLocal(Vector2 pixel) const { return LocalToScreen().Inverse().Apply(pixel); }
    // True when the screen pixel lies inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vector2 pixel) const;

    // A runtime scale about the pivot on top of the Transform's (a pressed button's feedback).
    float PressScale() const { return _pressScale; }
    void SetPressScale(float scale) { _pressScale = scale; }
    // Compares the size with the one seen last time and raises onDimensionsChanged when it
    // changed (the layout pass calls it); true when it raised it.
    bool NoteSize(Vector2 size);
    // The size the layout pass saw last ((-1, -1) before the first pass).
    Vector2 NotedSize() const { return _lastSize; }

private:
    float _pressScale = 1.0f;
    Vector2 _lastSize{-1.0f, -1.0f};
};
