/*
 * Fits rectangles to the usable part of the screen, with the work put off to the end of the frame.
 * Enabling an area, a new banner height and an outside resize all lead to MarkForRefit, which
 * starts a routine unless one is running; the routine calls UpdateRect and then raises the shared
 * event. The banner height, the list of enabled areas and the event are static and so outlive a
 * single area.
 */
#include "toolkit/menus/SafeArea.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Screen.h"
#include "toolkit/core/RunState.h"

namespace PellmarkTools::Menus::Utils {

RUBBLE_REGISTER_COMPONENT(SafeArea, Component,
                          [](TypeInfo& t) { t.Field("usingAdsHeight", &SafeArea::usingAdsHeight); })

namespace {

// A local static is built on first call, so code running during static initialization can use the
// list whatever the order of the source files.
std::vector<SafeArea*>& List() {
    static std::vector<SafeArea*> list;
    return list;
}

Core::AtomicEvent& ChangedEvent() {
    static Core::AtomicEvent event;
    return event;
}

[[maybe_unused]] const bool kResetRegistered = Core::RunState::OnReset([] {
    // Goes through AdsHeightChanged rather than writing the field, so areas still enabled are
    // marked for a refit too.
    SafeArea::AdsHeightChanged(0.0f);
    ChangedEvent().Clear();
});

}  // namespace

void SafeArea::AdsHeightChanged(float _adsHeight) {
    adsHeight = _adsHeight;
    // A copy is walked, so an area enabled or disabled during the loop cannot invalidate the
    // iteration.
    std::vector<SafeArea*> snapshot = List();
    for (SafeArea* area : snapshot) area->MarkForRefit();
}

Core::AtomicEvent& SafeArea::OnSafeAreaChanged() {
    return ChangedEvent();
}

const std::vector<SafeArea*>& SafeArea::SafeAreas() {
    return List();
}

Rect SafeArea::GetScreenSafeAreaRelative(Vector2 size) const {
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    return RelativeSafeArea(Screen::SafeArea(), screen, usingAdsHeight ? adsHeight : 0.0f, size);
}

Rect SafeArea::RelativeSafeArea(const Rect& screenSafeArea, Vector2 screenSize, float bannerHeight,
                                Vector2 size) {
    // With a 1000x2000 screen, a safe area from y 100 of height 1800, a banner of 100 and size
    // 500x1000, y becomes 200 and height 1700, which scale to 100 and 850.
    Rect area = screenSafeArea;
    // The banner occupies the bottom of the screen.
    area.height -= bannerHeight;
    area.y += bannerHeight;
    // Avoids dividing by zero when the screen has no size; the whole of size is then used.
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return {0.0f, 0.0f, size.x, size.y};
    return {size.x * area.x / screenSize.x, size.y * area.y / screenSize.y,
            size.x * area.width / screenSize.x, size.y * area.height / screenSize.y};
}

void SafeArea::UpdateRect() {
    if (destroyed) return;
    // The rectangles are looked up on first use and again only if either reference has become
    // empty.
    if ((!ownRect || !parentRect) && !FindRects()) return;
    RectTransform* own = ownRect.Get();
    Vector2 parentSize = parentRect->Size();
    Rect r = GetScreenSafeAreaRelative(parentSize);
    own->anchorMin = {0.0f, 0.0f};
    own->anchorMax = {1.0f, 1.0f};
    own->SetOffsetMin({r.x, r.y});
    // This offset counts from the parent's upper-right corner, so the parent's size is subtracted:
    // 100 + 850 - 1000 puts the top edge 50 below it.
    own->SetOffsetMax({r.x + r.width - parentSize.x, r.y + r.height - parentSize.y});
    // Read back from the rectangle, because OnDimensionsChanged compares it for exact equality.
    _fittedSize = own->Size();
}

void SafeArea::OnEnable() {
    List().push_back(this);
    // The subscription lasts through disabling, so _watched keeps a second enabling from
    // subscribing twice.
    if (RectTransform* own = gameObject().GetComponent<RectTransform>(); own && !_watched) {
        _watched = own;
        _dimensionsSubscription =
            own->onDimensionsChanged.Subscribe([this] { OnDimensionsChanged(); });
    }
    MarkForRefit();
}

void SafeArea::OnDisable() {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void SafeArea::OnDestroy() {
    destroyed = true;
    // The handler captures this, so it must be removed before the component goes away.
    if (RectTransform* watched = _watched.Get())
        watched->onDimensionsChanged.Unsubscribe(_dimensionsSubscription);
    _watched.Reset();
}

void SafeArea::MarkForRefit() {
    updateRectThisFrame = true;
    if (!IsActiveAndEnabled()) return;
    // A routine that is still waiting will see the flag, so several marks in one frame share one
    // refit.
    if (_refit && Engine::Current().Routines().IsRunning(_refit.id)) return;
    _refit = StartRoutine(RefitAtEndOfFrame());
}

Routine SafeArea::RefitAtEndOfFrame() {
    co_await WaitForEndOfFrame{};
    // A safe area disabled in the meantime waits: enabling it marks it again.
    if (!updateRectThisFrame || !IsActiveAndEnabled()) co_return;
    updateRectThisFrame = false;
    UpdateRect();
    OnSafeAreaChanged().Invoke();
}

void SafeArea::OnDimensionsChanged() {
    // Empty until the first successful fit; until then every size change marks the area.
    RectTransform* own = ownRect.Get();
    // Our own refit changes the size too; only outside changes call for another one.
    if (own && own->Size() == _fittedSize) return;
    MarkForRefit();
}

bool SafeArea::FindRects() {
    RectTransform* own = gameObject().GetComponent<RectTransform>();
    RectTransform* parent = own ? own->ParentRect() : nullptr;
    if (!own || !parent) {
        Log::Warning("SafeArea on '" + gameObject().Name() +
                     "' needs a RectTransform under a parent RectTransform; nothing to fit.");
        return false;
    }
    // Both references are set only once both rectangles are found, so a failed lookup leaves them
    // as they were.
    ownRect = own;
    parentRect = parent;
    return true;
}

}  // namespace PellmarkTools::Menus::Utils
