/*
 * Lists the enabled canvases and works out scale, size and draw order by climbing the transform
 * hierarchy. The results are not cached, so reparenting or a new screen size shows in the next
 * call. Scale and size come from the topmost canvas, while the sorting order stops at the first
 * canvas that overrides it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

RUBBLE_REGISTER_COMPONENT(Canvas, Component, [](TypeInfo& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("screenMatchMode", &Canvas::screenMatchMode)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);
})

namespace {

[[maybe_unused]] const bool kScaleModeNames =
    EnumRegistry::RegisterSequential<CanvasScaleMode>({"ConstantPixelSize", "ScaleWithScreenSize"});
[[maybe_unused]] const bool kMatchModeNames =
    EnumRegistry::RegisterSequential<CanvasMatchMode>({"MatchWidthOrHeight", "Expand", "Shrink"});

// Holds bare pointers without owning them, so a canvas has to leave the list before it is freed.
// The function-local static is built on first use.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> all;
    return all;
}

// The nearest canvas strictly above the object, or null.
Canvas* ParentCanvas(const GameObject& go) {
    for (Transform* t = go.transform().Parent(); t; t = t->Parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

}  // namespace

// Covers a canvas freed while still listed; erasing one that has already left changes nothing.
Canvas::~Canvas() {
    std::erase(Canvases(), this);
}

const std::vector<Canvas*>& Canvas::All() {
    return Canvases();
}

float Canvas::ScaleFactorFor(Vector2 screen) const {
    // Unusable settings here and below give 1, because Size divides by the result and the
    // logarithms need positive ratios.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    // With the default 1080 x 1920 reference, a 2160 x 1920 screen gives sx = 2 and sy = 1: Expand
    // takes 1, Shrink takes 2.
    if (screenMatchMode == CanvasMatchMode::Expand) return std::min(sx, sy);
    if (screenMatchMode == CanvasMatchMode::Shrink) return std::max(sx, sy);
    // Blending in log space keeps the result the same whichever way the screen deviates.
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // For that same screen logW is 1 and logH is 0, so a match of 0.5 gives 2^0.5, about 1.41, not
    // the plain average 1.5.
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::ScaleFactor() const {
    const Canvas* root = this;
    while (Canvas* up = ParentCanvas(root->gameObject())) root = up;
    return root->ScaleFactorFor(
        {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

Vector2 Canvas::Size() const {
    float s = ScaleFactor();
    return {Screen::Width() / s, Screen::Height() / s};
}

bool Canvas::IsRootCanvas() const {
    return ParentCanvas(gameObject()) == nullptr;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    while (Canvas* up = ParentCanvas(root->gameObject())) root = up;
    return root;
}

int Canvas::EffectiveSortingOrder() const {
    // A nested canvas without the override ignores its own number: 9 under a root with 5 yields 5.
    if (overrideSorting) return sortingOrder;
    Canvas* parent = ParentCanvas(gameObject());
    return parent ? parent->EffectiveSortingOrder() : sortingOrder;
}

void Canvas::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Canvases().push_back(this);
    // A canvas is all a scene needs for pointer events and drawing.
    if (Engine::HasCurrent()) Engine::Current().Module<UIEventSystem>();
}

void Canvas::OnDisable() {
    std::erase(Canvases(), this);
}
