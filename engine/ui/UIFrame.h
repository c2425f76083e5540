#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/platform/Rect.h"
#include "engine/ui/Affine2D.h"

class Canvas;
class GameObject;
class Graphic;

// A snapshot of everything the UI draws this moment, in draw order: canvases by sorting
// order (ties in hierarchy order, a nested canvas after its parent's elements), elements in
// hierarchy order within their canvas. Each element carries its map to screen pixels, the
// opacity of its groups, whether its groups let pointers hit it and the clip of the masks
// above it. Built on demand; hit tests walk it back to front.
class UIFrame {
public:
    struct Element {
        Graphic* graphic = nullptr;
        GameObject* object = nullptr;
        // Element space to screen pixels.
        Affine2D toScreen;
        // The element's rectangle in its own space.
        Rect rect;
        // Product of the opacity groups above it.
        float alpha = 1.0f;
        // False when a group above lets pointers through.
        bool blocksRaycasts = true;
        // Screen-pixel clip of the masks above it, when clipped.
        bool clipped = false;
        Rect clip;
        // The root canvas' pixels per canvas unit.
        float pixelsPerUnit = 1.0f;
        int sortingOrder = 0;
    };

    // The root canvases that draw now (enabled, active, no disabled canvas above), by sorting
    // order then hierarchy order.
    static std::vector<Canvas*> RootCanvases();
    // Collects the elements of every drawing canvas.
    void Build();
    const std::vector<Element>& Elements() const { return _elements; }
    // The top-most element under the screen pixel that takes pointer hits, or null.
    const Element* Raycast(Vector2 pixel) const;

private:
    struct State;
    struct Layer;

    void Visit(GameObject& go, const Affine2D& parentToCanvas, const Rect& parentRect, State state,
               std::vector<Layer>& layers, int layer);

    std::vector<Element> _elements;
};
