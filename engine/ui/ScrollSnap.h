#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/RectTransform.h"

class GameObject;

// A horizontal pager: its pages are the children of the content rectangle (usually laid out
// by a HorizontalLayoutGroup on it), and it slides the content so that one page at a time
// sits centred in the pager's own rectangle (the viewport). Pages are pageStep page-widths
// apart (the first page's width). A drag moves the content with the pointer; on release, a
// swipe longer than swipeThreshold (canvas units) turns one page in its direction, a shorter
// one settles on the nearest page. Page changes slide at transitionSpeed (per second, real
// time) and raise onPageChange with the new page.
class ScrollSnap : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    RUBBLE_COMPONENT(ScrollSnap)

public:
    Ref<RectTransform> content;
    float pageStep = 1.0f;
    float swipeThreshold = 100.0f;
    float transitionSpeed = 12.0f;
    int startingScreen = 0;
    Event<int> onPageChange;

    // The page shown (or being slid to).
    int CurrentPage() const { return _current; }
    // Number of pages (children of the content).
    int PageCount() const;
    // The page object at the index, or null.
    GameObject* Page(int index) const;
    // Slides to the page (clamped); instant jumps there.
    void GoToScreen(int index, bool instant = false);
    void NextScreen();
    void PreviousScreen();
    // Adds a page at the end of the content.
    void AddChild(GameObject* page);
    // Adds a page before the one at the index (clamped to the end).
    void AddChild(int index, GameObject* page);
    // Takes the page at the index out of the content (it becomes a root object, its local
    // placement kept) and returns it; null when the index is out of range.
    GameObject* RemoveChild(int index);
    // The distance in content units between two neighbouring pages.
    float PageDistance() const;
    // The content's anchored x that centres the page.
    float ContentPositionFor(int index) const;
    // True while the content is sliding towards a page.
    bool IsMoving() const { return _moving; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;

private:
    void SetCurrent(int index);

    int _current = 0;
    bool _moving = false;
    bool _dragging = false;
    float _dragStartContentX = 0.0f;
};
