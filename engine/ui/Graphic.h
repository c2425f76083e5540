#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

class RectTransform;
class UIMesh;

// Base of the UI elements that draw (images, text labels, 3D model views): a colour, whether
// pointers can hit it, and the geometry it emits in its rectangle. Elements draw in hierarchy
// order within their canvas (later ones on top); an element needs a RectTransform on its
// object (one is added when missing).
class Graphic : public Component {
    RUBBLE_COMPONENT(Graphic)

public:
    Color color = Color::White();
    // Whether pointer events can hit this element (an alpha-0 image still can).
    bool raycastTarget = true;

    // The element's rectangle (null only before Awake on an object without one).
    RectTransform* rectTransform() const;
    // A runtime colour multiplier on top of color (buttons tint their graphic with it).
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }
    // The colour drawn: color times the tint.
    Color DrawColor() const { return color * _tint; }
    // Appends the element's triangles in its own space and sets the mesh's texture;
    // pixelsPerUnit is the canvas' pixels per unit (text picks its raster size from it).
    virtual void Populate(UIMesh& mesh, float pixelsPerUnit) = 0;

protected:
    void Awake() override;

private:
    Color _tint = Color::White();
};
