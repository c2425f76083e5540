#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/platform/Rect.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/core/AtomicEvent.h"

namespace PellmarkTools::Menus::Utils {

// Fits its own UI rectangle to the part of the screen where content can show: the screen's
// safe area (inside notches and rounded corners) minus the banner ad's height at the bottom.
// The rectangle is stretched over its parent's (anchors at both corners) and its corners are
// placed on the safe area scaled into the parent's size. Every enabled safe area is listed, so
// that the advertisement wrapper refits all of them at once (AdsHeightChanged) when a banner
// shows. A marked safe area refits at most once per frame, at the end of the frame.
class SafeArea : public Component {
    RUBBLE_COMPONENT(SafeArea)

public:
    // Stores the banner height (screen pixels) and marks every enabled safe area for a refit.
    static void AdsHeightChanged(float _adsHeight);
    // Raised after any safe area refits; adding and removing handlers is atomic.
    static Core::AtomicEvent& OnSafeAreaChanged();
    // The enabled safe areas, in order of enabling.
    static const std::vector<SafeArea*>& SafeAreas();
    // The banner height in screen pixels last given (0 at start).
    static float AdsHeight() { return adsHeight; }
    // The screen's safe area (pixels from the bottom-left) with the banner's height taken off
    // its bottom when usingAdsHeight, scaled into size.
    Rect GetScreenSafeAreaRelative(Vector2 size) const;
    // The same as a pure function of the screen's safe area and size in pixels.
    static Rect RelativeSafeArea(const Rect& screenSafeArea, Vector2 screenSize, float bannerHeight,
                                 Vector2 size);
    // Refits now (nothing once destroyed or without the rectangles).
    void UpdateRect();

    // Subtract the banner height (true unless set otherwise in the scene).
    bool usingAdsHeight = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Marks this safe area for a refit at the end of the frame.
    void MarkForRefit();
    // Waits for the end of the frame, then refits when still marked and enabled.
    Routine RefitAtEndOfFrame();
    // Marks when the own rectangle's size changed by something other than our own refit.
    void OnDimensionsChanged();
    // Looks up the own and the parent's rectangle.
    bool FindRects();

    static inline float adsHeight = 0.0f;

    bool destroyed = false;
    bool updateRectThisFrame = false;
    Ref<RectTransform> ownRect;
    Ref<RectTransform> parentRect;
    RoutineHandle _refit;
    Ref<RectTransform> _watched;
    uint64_t _dimensionsSubscription = 0;
    Vector2 _fittedSize{-1.0f, -1.0f};
};

}  // namespace PellmarkTools::Menus::Utils
