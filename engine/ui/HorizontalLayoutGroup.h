#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Rect.h"
#include "engine/ui/Text.h"

// Lays its active children out in a row, left to right in child order, inside its rectangle
// less the padding, with spacing between them (canvas units). Children keep their own width
// and height unless the group controls them: a controlled width is the child's preferred
// width (from a LayoutElement, else 0) plus a share of the free space by flexibility (force
// expand gives every child flexibility 1); a controlled height fills the padded height when
// forced to expand, else takes the preferred height. The row (when it does not fill the
// width) and each child (when shorter than the row) are placed by childAlignment. The layout
// pass applies it once a frame before hit tests and drawing; Apply does it now.
class HorizontalLayoutGroup final : public Component {
    RUBBLE_COMPONENT(HorizontalLayoutGroup)

public:
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    // Places the children now.
    void Apply();
    // Places the children inside box, the group's own rectangle in its own space (the layout
    // pass knows it already).
    void ApplyIn(const Rect& box);
};
