/*
 * Pages a row of children horizontally so that one of them sits centred in the viewport. The
 * navigation calls, Start and the end of a drag all go through GoToScreen, which records the page
 * with SetCurrent and then either places the content at once or sets _moving for Update to ease it
 * there. Targets are measured from the current layout by ContentPositionFor instead of being
 * stored, so Start runs a layout pass before it asks for one. Dragging and sliding write the same
 * anchoredPosition.x; _dragging keeps Update away from it while the pointer is in charge.
 */
#include "engine/ui/ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/UIEventSystem.h"

RUBBLE_REGISTER_COMPONENT(ScrollSnap, Component, [](TypeInfo& t) {
    t.Field("content", &ScrollSnap::content)
        .Field("pageStep", &ScrollSnap::pageStep)
        .Field("swipeThreshold", &ScrollSnap::swipeThreshold)
        .Field("transitionSpeed", &ScrollSnap::transitionSpeed)
        .Field("startingScreen", &ScrollSnap::startingScreen);
})

RUBBLE_REGISTER_METHODS(ScrollSnap, [](MethodTable<ScrollSnap>& m) {
    // GoToScreen is wrapped in a lambda because a member pointer does not carry the default
    // argument; calls by name therefore slide and never jump.
    m.Method("NextScreen", &ScrollSnap::NextScreen)
        .Method("PreviousScreen", &ScrollSnap::PreviousScreen)
        .MethodWith<int>("GoToScreen", [](ScrollSnap& s, int index) { s.GoToScreen(index); });
})

int ScrollSnap::PageCount() const {
    RectTransform* c = content.Get();
    return c ? c->transform().ChildCount() : 0;
}

GameObject* ScrollSnap::Page(int index) const {
    RectTransform* c = content.Get();
    if (!c || index < 0 || index >= PageCount()) return nullptr;
    return &c->transform().GetChild(index)->gameObject();
}

// Clamping makes NextScreen on the last page and PreviousScreen on the first harmless: with 3
// pages, 3 becomes 2 and -1 becomes 0. onPageChange is raised before the content moves. _moving is
// set even when the page stays the same, which is what brings the content back after a short drag.
void ScrollSnap::GoToScreen(int index, bool instant) {
    if (PageCount() == 0) return;
    SetCurrent(std::clamp(index, 0, PageCount() - 1));
    if (instant) {
        if (RectTransform* c = content.Get()) c->anchoredPosition.x = ContentPositionFor(_current);
        _moving = false;
        return;
    }
    _moving = true;
}

void ScrollSnap::NextScreen() {
    GoToScreen(_current + 1);
}

void ScrollSnap::PreviousScreen() {
    GoToScreen(_current - 1);
}

void ScrollSnap::AddChild(GameObject* page) {
    AddChild(PageCount(), page);
}

void ScrollSnap::AddChild(int index, GameObject* page) {
    RectTransform* c = content.Get();
    if (!c || !page) return;
    page->transform().SetParent(&c->transform(), false);
    // The new page is already counted here, so PageCount() - 1 is the last slot: appending to 3
    // pages passes index 3, and the clamp allows 0 to 3.
    page->transform().SetSiblingIndex(std::clamp(index, 0, PageCount() - 1));
    // The new page takes its place in the row before anyone measures it.
    if (UIEventSystem* ui = UIEventSystem::Current()) ui->UpdateLayout();
}

GameObject* ScrollSnap::RemoveChild(int index) {
    GameObject* page = Page(index);
    if (!page) return nullptr;
    page->transform().SetParent(nullptr, false);
    // The current index must stay within the row: with 3 pages and page 2 current, removing one
    // leaves 2 pages and makes page 1 current. The max keeps the index at 0 once the row is empty.
    if (_current >= PageCount()) SetCurrent(std::max(0, PageCount() - 1));
    if (UIEventSystem* ui = UIEventSystem::Current()) ui->UpdateLayout();
    return page;
}

// The first page's width stands for every page, so 300 wide with a pageStep of 1.2 gives 360. Zero
// when there is no page to measure; OnEndDrag checks for that before dividing.
float ScrollSnap::PageDistance() const {
    GameObject* first = Page(0);
    auto* rt = first ? first->GetComponent<RectTransform>() : nullptr;
    float width = rt ? rt->Size().x : 0.0f;
    return width * pageStep;
}

float ScrollSnap::ContentPositionFor(int index) const {
    RectTransform* c = content.Get();
    auto* viewport = gameObject().GetComponent<RectTransform>();
    GameObject* first = Page(0);
    auto* firstRt = first ? first->GetComponent<RectTransform>() : nullptr;
    if (!c || !viewport || !firstRt) return 0.0f;
    // Where the first page's centre lies relative to the viewport's centre, in the content's
    // parent space: moving the content by that much centres it.
    RectTransform* parent = c->ParentRect();
    Affine2D toParent = parent ? parent->LocalToCanvas().Inverse() : Affine2D();
    Vector2 pageCentre =
        toParent.Apply(firstRt->LocalToCanvas().Apply(firstRt->LocalRect().Center()));
    Vector2 viewCentre =
        toParent.Apply(viewport->LocalToCanvas().Apply(viewport->LocalRect().Center()));
    // The content's present offset cancels out: shifted by 50, it shifts the page centre by 50
    // too. The target therefore stays steady while the content slides towards it.
    float firstX = c->anchoredPosition.x + (viewCentre.x - pageCentre.x);
    // Later pages lie further right, so the content goes left to show them. The local scale turns
    // content units into parent units: page 2 at distance 300 and scale 0.5 lies 300 left of page
    // 0's position.
    return firstX - static_cast<float>(index) * PageDistance() * c->transform().LocalScale().x;
}

void ScrollSnap::OnBeginDrag(PointerEventData&) {
    RectTransform* c = content.Get();
    if (!c) return;
    _dragging = true;
    _moving = false;
    // OnDrag adds the whole travel to this start value instead of summing steps, so rounding
    // errors do not build up.
    _dragStartContentX = c->anchoredPosition.x;
}

void ScrollSnap::OnDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !_dragging) return;
    RectTransform* parent = c->ParentRect();
    // The pointer's travel since the press, in the content's parent space.
    Affine2D toLocal = parent ? parent->LocalToScreen().Inverse() : Affine2D();
    float travel = toLocal.ApplyVector(e.position - e.pressPosition).x;
    c->anchoredPosition.x = _dragStartContentX + travel;
}

void ScrollSnap::OnEndDrag(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c || !_dragging) return;
    _dragging = false;
    float scale = c->ScaleFactor();
    // Dividing by the scale makes the threshold independent of screen resolution: 300 pixels at
    // scale 2 are 150 canvas units. The fallback to 1 avoids dividing by zero.
    float swipe = (e.position.x - e.pressPosition.x) / (scale > 0.0f ? scale : 1.0f);
    int target = _current;
    if (std::fabs(swipe) >= swipeThreshold) {
        // Dragging left uncovers the page on the right, hence the next one. A swipe turns a single
        // page however long it is.
        target = swipe < 0.0f ? _current + 1 : _current - 1;
    } else if (PageDistance() > 0.0f) {
        // A short drag settles on the page nearest to where the content was left.
        float origin = ContentPositionFor(0);
        float step = PageDistance() * c->transform().LocalScale().x;
        // How far the row was moved left, counted in pages: origin 0, content at -430 and step 300
        // give 1.43, so page 1. Results outside the row are clamped by GoToScreen.
        target = static_cast<int>(std::lround((origin - c->anchoredPosition.x) / step));
    }
    GoToScreen(target);
}

void ScrollSnap::Start() {
    if (UIEventSystem* ui = UIEventSystem::Current()) ui->UpdateLayout();
    if (PageCount() > 0) {
        // Written directly so that GoToScreen finds the index unchanged and onPageChange is not
        // raised for the starting page.
        _current = std::clamp(startingScreen, 0, PageCount() - 1);
        GoToScreen(_current, true);
    }
}

void ScrollSnap::Update() {
    RectTransform* c = content.Get();
    if (!c || !_moving || _dragging) return;
    float target = ContentPositionFor(_current);
    float x = c->anchoredPosition.x;
    // Exponential approach in real time, so paging works while the game is paused.
    float k = 1.0f - std::exp(-transitionSpeed * Time::unscaledDeltaTime());
    x += (target - x) * k;
    // The approach alone would only creep closer, so the last half unit is skipped to let the
    // slide end and IsMoving turn false.
    if (std::fabs(target - x) < 0.5f) {
        x = target;
        _moving = false;
    }
    c->anchoredPosition.x = x;
}

// _current is updated before the event, so a handler that reads CurrentPage sees the new page.
void ScrollSnap::SetCurrent(int index) {
    if (index == _current) return;
    _current = index;
    onPageChange.Invoke(_current);
}
