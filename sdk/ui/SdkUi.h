#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Text.h"

class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Transform;

// Builders for the stand-in services' own pages (ads, cross-promotion, consent form, review
// dialog, test suite). They draw on canvases of their own, above every game canvas, measured
// in density-independent pixels (one canvas unit = one dp) like a platform's native views.
class SdkUi {
public:
    // Sorting orders of the service pages (the game's canvases stay far below).
    static constexpr int kBannerOrder = 30000;
    static constexpr int kCrossPromoOrder = 30100;
    static constexpr int kPrivacyOrder = 30200;
    static constexpr int kFullScreenAdOrder = 30300;
    static constexpr int kReviewOrder = 30400;
    static constexpr int kTestSuiteOrder = 30500;

    // The ad look: a near-black backdrop, the yellow "AD" badge, the sponsor's accent colour.
    static constexpr Color kAdBackdrop{0.055f, 0.067f, 0.086f, 0.97f};
    static constexpr Color kAdBadge{1.0f, 0.84f, 0.04f, 1.0f};
    static constexpr Color kSponsor{0.0f, 0.71f, 0.85f, 1.0f};
    static constexpr Color kInk{0.1f, 0.1f, 0.12f, 1.0f};

    // A root object with a canvas in dp at the sorting order, covering the screen.
    static GameObject* Page(Transform& parent, const std::string& name, int sortingOrder);
    // Pixels per page unit: pages are laid out on a 360 x 640 unit phone and scale with the
    // screen like the game's own screens (the smaller of the width and height ratios), so a
    // tablet shows them as large as a phone does, not as a small patch of tiny text.
    static float PageScale();
    // Keeps a page's canvas at PageScale() pixels per unit (the screen can change size).
    static void FitDensity(Canvas& canvas);
    // A child element with a RectTransform (no graphic).
    static RectTransform* Element(Transform& parent, const std::string& name);
    // A child image of a built-in sprite ("" for a plain colour), tinted with the colour.
    static Image* Panel(Transform& parent, const std::string& name, const Color& color,
                        std::string_view sprite = "");
    // A child text label stretched over its parent.
    static Text* Label(Transform& parent, const std::string& name, const std::string& text,
                       float size, const Color& color,
                       TextAnchor alignment = TextAnchor::MiddleCenter);
    // A child button: a rounded coloured body with a white label (or an icon sprite when the
    // label is empty); onClick runs when pressed.
    static Button* MakeButton(Transform& parent, const std::string& name, const std::string& label,
                              const Color& color, std::function<void()> onClick,
                              std::string_view icon = "");
    // Takes a page off the screen now (it stops drawing and taking pointers this frame) and
    // destroys it at the end of the frame.
    static void Dismiss(GameObject& page);
    // The yellow "AD" badge pinned to the parent's corner given by anchor.
    static void AdBadge(Transform& parent, Vector2 anchor, Vector2 offset, float height = 22.0f);
};
