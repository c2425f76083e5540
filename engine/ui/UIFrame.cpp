/*
 * Turns the live canvas tree into a flat list of drawable elements in draw order, then answers hit
 * tests from that list. Building starts at each root canvas and recurses down the hierarchy,
 * carrying the transform, opacity, blocking flag and clip; elements gather in one layer per
 * canvas, and the sorted layers are joined into _elements. Hit tests see the tree as it was at the
 * last Build, so changes made since need another Build first.
 */
#include "engine/ui/UIFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

// What a parent hands down during the walk. It is passed by value, so a change made at one object
// reaches its descendants but not its siblings. The clip has meaning only while clipped is true.
struct UIFrame::State {
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    float scale = 1.0f;
};

struct UIFrame::Layer {
    int order = 0;
    std::vector<Element> elements;
};

namespace {

// The object's position in the loaded hierarchy, as sibling indices from the root down,
// with the root's place among all roots first.
std::vector<int> HierarchyPath(const GameObject& go, const std::vector<GameObject*>& roots) {
    // Collected from the object upwards, then reversed: the fourth child of the first child of the
    // third root gives {2, 0, 3}. An ancestor's path is a prefix of its descendants' paths and so
    // compares less. A root not found in the list gets the list's size and sorts last.
    std::vector<int> path;
    const Transform* t = &go.transform();
    for (; t->Parent(); t = t->Parent()) path.push_back(t->SiblingIndex());
    auto it = std::find(roots.begin(), roots.end(), &t->gameObject());
    path.push_back(static_cast<int>(it - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't overlap give a zero size, not a negative one: x spans 0..10 and 20..30
    // give x 20, width 0.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Folds the object's enabled opacity groups into the running alpha and blocking flag.
void ApplyGroups(const GameObject& go, float& alpha, bool& blocks) {
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // The reset comes before the group's own values are folded in: with a running alpha of
        // 0.5, a group of alpha 0.4 gives 0.2, or 0.4 when it ignores its parents.
        if (g->ignoreParentGroups) {
            alpha = 1.0f;
            blocks = true;
        }
        alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        blocks = blocks && g->blocksRaycasts;
    }
}

}  // namespace

std::vector<Canvas*> UIFrame::RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled()) continue;
        bool nestedOrHidden = false;
        // Any canvas above rules this one out, enabled or not, so a canvas under a disabled one
        // doesn't turn into a root.
        for (Transform* t = c->transform().Parent(); t && !nestedOrHidden; t = t->Parent())
            nestedOrHidden = t->gameObject().GetComponent<Canvas>() != nullptr;
        if (!nestedOrHidden) roots.push_back(c);
    }
    if (roots.size() > 1 && Engine::HasCurrent()) {
        std::vector<GameObject*> all = Engine::Current().AllRoots();
        // Paths are worked out once per canvas here, so the comparator needn't walk the hierarchy.
        std::vector<std::pair<Canvas*, std::vector<int>>> keyed;
        for (Canvas* c : roots) keyed.emplace_back(c, HierarchyPath(c->gameObject(), all));
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (a.first->sortingOrder != b.first->sortingOrder)
                return a.first->sortingOrder < b.first->sortingOrder;
            return a.second < b.second;
        });
        for (size_t i = 0; i < keyed.size(); ++i) roots[i] = keyed[i].first;
    }
    return roots;
}

void UIFrame::Build() {
    _elements.clear();
    std::vector<Layer> layers;
    for (Canvas* canvas : RootCanvases()) {
        State s;
        s.scale = canvas->ScaleFactor();
        // Groups above a root canvas still count.
        std::vector<const GameObject*> above;
        for (Transform* t = canvas->transform().Parent(); t; t = t->Parent())
            above.push_back(&t->gameObject());
        // Outermost first, so that a group ignoring its parents drops only what lies above it.
        for (auto it = above.rbegin(); it != above.rend(); ++it)
            ApplyGroups(**it, s.alpha, s.blocks);
        layers.push_back({canvas->sortingOrder, {}});
        Visit(canvas->gameObject(), Affine2D(), Rect(), s, layers,
              static_cast<int>(layers.size() - 1));
    }
    // Stable, so layers of equal order keep the order they were opened in: a nested canvas after
    // its parent.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });
    for (Layer& l : layers)
        for (Element& e : l.elements) _elements.push_back(e);
}

void UIFrame::Visit(GameObject& go, const Affine2D& parentToCanvas, const Rect& parentRect, State s,
                    std::vector<Layer>& layers, int layer) {
    if (!go.ActiveSelf()) return;
    if (Canvas* nested = go.GetComponent<Canvas>(); nested && !nested->IsRootCanvas()) {
        if (!nested->Enabled()) return;
        layers.push_back({nested->EffectiveSortingOrder(), {}});
        // The layer is kept as an index because nested canvases grow the vector, which would
        // invalidate a reference.
        layer = static_cast<int>(layers.size() - 1);
    }
    Affine2D toCanvas = parentToCanvas;
    Rect rect = parentRect;
    if (auto* rt = go.GetComponent<RectTransform>()) {
        if (Canvas* c = go.GetComponent<Canvas>(); c && c->IsRootCanvas()) {
            rect = rt->LocalRect();
            toCanvas = rt->LocalToCanvas();
        } else {
            rect = rt->LocalRectIn(parentRect);
            toCanvas = parentToCanvas * rt->LocalMatrixIn(parentRect);
        }
    }
    Affine2D toScreen = Affine2D::Scaling({s.scale, s.scale}) * toCanvas;
    // Groups and mask are applied before the elements are recorded, so they also affect graphics
    // on this same object.
    ApplyGroups(go, s.alpha, s.blocks);
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->Enabled()) {
        Rect bounds = toScreen.MapBounds(rect);
        s.clip = s.clipped ? Intersection(s.clip, bounds) : bounds;
        s.clipped = true;
    }
    for (const auto& c : go.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled()) continue;
        Element e;
        e.graphic = g;
        e.object = &go;
        e.toScreen = toScreen;
        e.rect = rect;
        e.alpha = s.alpha;
        e.blocksRaycasts = s.blocks;
        e.clipped = s.clipped;
        e.clip = s.clip;
        e.pixelsPerUnit = s.scale;
        e.sortingOrder = layers[static_cast<size_t>(layer)].order;
        layers[static_cast<size_t>(layer)].elements.push_back(e);
    }
    for (Transform* child : go.transform().Children())
        Visit(child->gameObject(), toCanvas, rect, s, layers, layer);
}

const UIFrame::Element* UIFrame::Raycast(Vector2 pixel) const {
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
        const Element& e = *it;
        if (!e.graphic->raycastTarget || !e.blocksRaycasts) continue;
        if (e.clipped && !e.clip.Contains(pixel)) continue;
        // A flattened element, such as one scaled to 0 on an axis, has no usable inverse and can't
        // be hit.
        if (std::fabs(e.toScreen.Determinant()) < 1e-12f) continue;
        // Testing in element space keeps the hit area exact for rotated elements. Alpha isn't
        // checked, so transparent elements take hits too.
        Vector2 local = e.toScreen.Inverse().Apply(pixel);
        if (local.x >= e.rect.xMin() && local.x <= e.rect.xMax() && local.y >= e.rect.yMin() &&
            local.y <= e.rect.yMax())
            return &e;
    }
    return nullptr;
}
