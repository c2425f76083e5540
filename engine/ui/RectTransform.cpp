/*
 * Works out where a UI element lies from its anchors, pivot, anchored position and size delta, and
 * maps it to the screen. Queries recompute on each call, climbing through the ancestor rectangles
 * to the root canvas, whose size starts the chain. LocalRect gives the size around the pivot,
 * LocalToCanvas multiplies the matrices on the way up, and LocalToScreen adds the canvas scale.
 * The setters only rewrite the layout fields, so the next query sees the change.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Canvas.h"

RUBBLE_REGISTER_COMPONENT(RectTransform, Component, [](TypeInfo& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
})

namespace {

// The canvas that owns the element as its root: the object's own root canvas, if any.
Canvas* OwnRootCanvas(const GameObject& go) {
    Canvas* c = go.GetComponent<Canvas>();
    // A nested canvas gives null and is laid out like any other element.
    return c && c->IsRootCanvas() ? c : nullptr;
}

}  // namespace

void RectTransform::SetOffsetMin(Vector2 offset) {
    // The opposite corner is read before the fields change, so it stays put. With max (100, 50),
    // offset (20, 10) and a middle pivot, the size delta becomes (80, 40) and the position (60,
    // 30).
    Vector2 max = OffsetMax();
    sizeDelta = max - offset;
    anchoredPosition = offset + Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Vector2 min = OffsetMin();
    sizeDelta = offset - min;
    anchoredPosition = min + Vector2::Scale(sizeDelta, pivot);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Margins shrink the parent's size: left 10 and right 30 give -40, and with a middle pivot x
    // becomes -10. In a parent 200 wide that is a width of 160 starting at 10.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {left + sizeDelta.x * pivot.x, bottom + sizeDelta.y * pivot.y};
}

void RectTransform::Place(Vector2 anchor, Vector2 size, Vector2 position, Vector2 pivotPoint) {
    anchorMin = anchor;
    anchorMax = anchor;
    // A negative pivot x means "use the anchor as the pivot".
    pivot = pivotPoint.x < 0.0f ? anchor : pivotPoint;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = ParentRect();
    float parentSize = parent ? (axis == 0 ? parent->Size().x : parent->Size().y) : 0.0f;
    // The anchors already supply a share of the parent, so only the rest goes into the size delta:
    // 300 in a parent of 400 with anchors 0.25 and 0.75 leaves 100.
    float span = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * span;
}

RectTransform* RectTransform::ParentRect() const {
    for (Transform* t = transform().Parent(); t; t = t->Parent())
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    // The climb goes on to the top without stopping, so the outermost canvas wins.
    Canvas* found = nullptr;
    for (Transform* t = &transform(); t; t = t->Parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

float RectTransform::ScaleFactor() const {
    Canvas* c = RootCanvas();
    return c ? c->ScaleFactor() : 1.0f;
}

Rect RectTransform::LocalRect() const {
    // The root canvas dictates its own size whatever its anchors say, which also ends the
    // recursion.
    if (Canvas* c = OwnRootCanvas(gameObject())) {
        Vector2 s = c->Size();
        return Rect(-pivot.x * s.x, -pivot.y * s.y, s.x, s.y);
    }
    RectTransform* parent = ParentRect();
    // Without a parent rectangle the anchors span nothing and the size is just sizeDelta.
    return LocalRectIn(parent ? parent->LocalRect() : Rect());
}

Rect RectTransform::LocalRectIn(const Rect& parentRect) const {
    Vector2 size = Vector2::Scale(parentRect.Size(), anchorMax - anchorMin) + sizeDelta;
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

Affine2D RectTransform::LocalMatrixIn(const Rect& parentRect) const {
    // The pivot sits at the anchor reference point (picked between the anchors by the pivot)
    // plus the anchored position.
    Vector2 anchorRef = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    Vector2 at = parentRect.Min() + Vector2::Scale(parentRect.Size(), anchorRef) + anchoredPosition;
    const Transform& tr = transform();
    // Rotation about the view axis: the rotated x and y axes seen in the canvas plane.
    Vector3 ax = tr.LocalRotation() * Vector3::Right();
    Vector3 ay = tr.LocalRotation() * Vector3::Up();
    // The press scale acts about the pivot and leaves the Transform's own scale untouched.
    Vector3 s = tr.LocalScale() * _pressScale;
    return {ax.x * s.x, ax.y * s.x, ay.x * s.y, ay.y * s.y, at.x, at.y};
}

Affine2D RectTransform::LocalToCanvas() const {
    if (Canvas* c = OwnRootCanvas(gameObject())) {
        Vector2 s = c->Size();
        // The root's rectangle is laid out around its pivot; this shift puts its lower-left corner
        // at the canvas origin.
        return Affine2D::Translation(Vector2::Scale(pivot, s));
    }
    RectTransform* parent = ParentRect();
    if (!parent) return LocalMatrixIn(Rect());
    // The element's own matrix applies first, then the parent's.
    return parent->LocalToCanvas() * LocalMatrixIn(parent->LocalRect());
}

Affine2D RectTransform::LocalToScreen() const {
    float s = ScaleFactor();
    return Affine2D::Scaling({s, s}) * LocalToCanvas();
}

Rect RectTransform::ScreenRect() const {
    // For a rotated element this is the enclosing box, larger than the element;
    // ContainsScreenPoint tests the real shape.
    return LocalToScreen().MapBounds(LocalRect());
}

bool RectTransform::ContainsScreenPoint(Vector2 pixel) const {
    Affine2D m = LocalToScreen();
    // An element scaled to nothing has no inverse matrix and cannot be hit.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    Vector2 local = m.Inverse().Apply(pixel);
    Rect r = LocalRect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

bool RectTransform::NoteSize(Vector2 size) {
    // A negative stored width counts as no size noted yet, so that call only records the size.
    bool first = _lastSize.x < 0.0f;
    bool changed =
        std::fabs(size.x - _lastSize.x) > 1e-3f || std::fabs(size.y - _lastSize.y) > 1e-3f;
    // Stored before the event, so a handler that causes the same size to be noted again does not
    // raise it twice.
    _lastSize = size;
    if (!changed || first) return false;
    onDimensionsChanged.Invoke();
    return true;
}
