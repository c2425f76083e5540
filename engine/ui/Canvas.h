#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

enum class CanvasScaleMode {
    ConstantPixelSize,    // one canvas unit is scaleFactor pixels
    ScaleWithScreenSize,  // units follow the reference resolution (the default)
};
enum class CanvasMatchMode {
    MatchWidthOrHeight,  // match the width, the height or a blend (matchWidthOrHeight)
    Expand,              // the canvas is at least the reference size both ways: all of it shows
    Shrink,              // the canvas is at most the reference size both ways: it fills the screen
};

// The root of a screen-overlay user interface: its object's RectTransform covers the screen
// and everything below it is laid out in canvas units and drawn after the 3D frame. With
// ScaleWithScreenSize the canvas measures the reference resolution (1080 x 1920 portrait) in
// width, in height or a blend, so layouts scale without stretching; Expand keeps the whole
// reference layout on screen whatever the aspect (a 3:4 tablet gets a wider canvas, a tall
// phone a taller one). Canvases draw in
// ascending sortingOrder (ties in hierarchy order); a canvas nested in another draws after
// its parent's elements and takes its own sortingOrder only with overrideSorting. A disabled
// canvas draws nothing below it and receives no pointer events.
class Canvas : public Component {
    RUBBLE_COMPONENT(Canvas)

public:
    int sortingOrder = 0;
    // Nested canvases only: use this canvas' own sortingOrder instead of its parent's.
    bool overrideSorting = false;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // The layout size in canvas units for ScaleWithScreenSize.
    Vector2 referenceResolution{1080.0f, 1920.0f};
    CanvasMatchMode screenMatchMode = CanvasMatchMode::MatchWidthOrHeight;
    // 0 matches the reference width, 1 the height; values between blend the two
    // logarithmically.
    float matchWidthOrHeight = 0.5f;
    // Pixels per canvas unit for ConstantPixelSize.
    float scaleFactor = 1.0f;

    ~Canvas() override;

    // Every enabled canvas in an active object, in the order they were enabled.
    static const std::vector<Canvas*>& All();
    // The pixels per canvas unit of a screen of the given size in pixels.
    float ScaleFactorFor(Vector2 screenPixels) const;
    // Pixels per canvas unit on the current screen (the root canvas' value for nested ones).
    float ScaleFactor() const;
    // The canvas size in canvas units on the current screen (the root's for nested ones).
    Vector2 Size() const;
    // True when no canvas sits above this one.
    bool IsRootCanvas() const;
    // The top-most canvas at or above this one.
    Canvas* RootCanvas();
    // Draw order this canvas uses: its own sortingOrder as a root or with overrideSorting,
    // otherwise its parent canvas'.
    int EffectiveSortingOrder() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
