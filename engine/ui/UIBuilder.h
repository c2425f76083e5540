#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

class Button;
class Canvas;
class GameObject;
class Image;
class Joystick;
class RectTransform;
class Scene;
class ScrollSnap;
class Slider;
class Sprite;
class Text;
class Transform;

// Shortcuts that build common UI elements in code in the game's look (tests, tools, screens
// made by code): white labels with a dark outline, lipped rounded buttons, pill gauges.
// Positions and sizes are canvas units; every element is pinned at `anchor` (also its pivot)
// unless said otherwise, and the objects are children of `parent`.
class UIBuilder {
public:
    // The look of a built button.
    struct ButtonStyle {
        Color color = Color::FromHex("#5BC236");
        // Label size; 0 picks 40 % of the button's height.
        float fontSize = 0.0f;
        // Built-in icon name drawn left of the label (or alone without a label); empty: none.
        std::string icon;
    };

    // A screen-overlay canvas at the reference resolution 1080 x 1920, expanding so the whole
    // reference layout shows on any aspect.
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0,
                                Scene* scene = nullptr);
    // An empty rectangle.
    static RectTransform* CreateRect(const std::string& name, Transform& parent, Vector2 anchor,
                                     Vector2 size, Vector2 position = {});
    // A rectangle stretched over its parent, inset by a margin on every side.
    static RectTransform* CreateStretched(const std::string& name, Transform& parent,
                                          float margin = 0.0f);
    // An image of a built-in sprite (empty name: plain colour); sliced when the sprite has a
    // border.
    static Image* CreateImage(const std::string& name, Transform& parent, const std::string& sprite,
                              const Color& color, Vector2 anchor, Vector2 size,
                              Vector2 position = {});
    // A label (white with a dark outline by default).
    static Text* CreateText(const std::string& name, Transform& parent, const std::string& text,
                            float fontSize, Vector2 anchor, Vector2 size, Vector2 position = {});
    // A lipped rounded button with a label and an optional icon.
    static Button* CreateButton(const std::string& name, Transform& parent,
                                const std::string& label, Vector2 anchor, Vector2 size,
                                Vector2 position, const ButtonStyle& style);
    // The same in the default style (a green button without an icon).
    static Button* CreateButton(const std::string& name, Transform& parent,
                                const std::string& label, Vector2 anchor, Vector2 size,
                                Vector2 position = {});
    // A thick rounded gauge: a dark track and a coloured fill driven by the slider's value.
    static Slider* CreateGauge(const std::string& name, Transform& parent, const Color& fill,
                               Vector2 anchor, Vector2 size, Vector2 position = {});
    // A fixed joystick: a translucent ring with a handle knob; position places its centre.
    static Joystick* CreateJoystick(const std::string& name, Transform& parent, Vector2 anchor,
                                    float diameter, Vector2 position = {});
    // A horizontal pager with a content row (a layout group with the spacing) under a mask.
    static ScrollSnap* CreateScrollSnap(const std::string& name, Transform& parent, Vector2 anchor,
                                        Vector2 size, Vector2 position = {}, float spacing = 0.0f);
    // A full-screen transparent image that takes every pointer nothing above it takes.
    static Image* CreateTouchSurface(const std::string& name, Transform& parent);
};
