#pragma once

class RectTransform;

namespace PellmarkTools::Core::Extensions {

// Sets one edge of a UI rectangle by its offset from the anchors, keeping the other coordinate
// of that offset.
class UiRectX {
public:
    // The lower-left offset's x becomes left.
    static void SetLeft(RectTransform& rt, float left);
    // The upper-right offset's x becomes -right.
    static void SetRight(RectTransform& rt, float right);
    // The upper-right offset's y becomes -top.
    static void SetTop(RectTransform& rt, float top);
    // The lower-left offset's y becomes bottom.
    static void SetBottom(RectTransform& rt, float bottom);
};

}  // namespace PellmarkTools::Core::Extensions
