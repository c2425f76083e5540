#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIBatcher.h"
#include "engine/ui/UIFrame.h"

class InputField;
class Renderer;

// The UI's engine module. In the input stage it takes the
// frame's pointer events (the platform's, when the InputModule runs, then those injected
// here) and sends each to the
// top-most element under the pointer that takes hits — by canvas sorting order, then
// hierarchy order — through the handler interfaces found from that element upwards:
// pointer-down; drag-begin once the pointer has moved dragThresholdDp density-independent
// pixels (at once for handlers that ask); drag; pointer-up to the element that got the down;
// click when released over that same element without having dragged; drag-end. Groups that
// let pointers through are skipped, disabled canvases receive nothing, and a full-screen
// image with alpha 0 under everything takes what nothing above it takes. Before drawing it
// lays the canvases out (once a frame: hit tests use the layout of the frame last drawn) and
// draws every canvas through the renderer's overlay hook. The first enabled canvas creates it.
class UIEventSystem : public EngineModule {
public:
    // The drag threshold in density-independent pixels (scaled by the screen's density).
    float dragThresholdDp = 10.0f;

    UIEventSystem();
    ~UIEventSystem() override;

    // The module of the current engine, or null when none exists yet.
    static UIEventSystem* Current();

    void Input() override;
    void PreRender() override;
    int Order() const override { return 100; }

    // Queues a pointer event for the next input stage (tests, scripted runs); pixels from
    // the bottom-left corner.
    void Inject(PointerPhase phase, Vector2 pixel, int pointerId = 0);
    // Queues a press and release at the pixel.
    void InjectTap(Vector2 pixel, int pointerId = 0);
    // Handles one pointer event now.
    void Process(const PointerEvent& event);
    // The drag threshold in pixels on the current screen.
    float DragThresholdPixels() const;
    // The object of the top-most element under the pixel that takes hits, or null.
    GameObject* Raycast(Vector2 pixel);
    // The object a press at the pixel goes to: from the top-most element upwards, the nearest
    // pointer-down handler, else the nearest click handler; null when nothing takes it.
    GameObject* PressReceiverAt(Vector2 pixel);
    // True while the pointer is pressed and went down on a UI element.
    bool IsPointerOverUI(int pointerId) const;
    // Applies every layout group (parents first) and notes rectangle size changes, always. The
    // module does it at most once a frame before drawing (and before the first frame's hit
    // tests), and only when something the layout reads changed since the last pass; call it to
    // see a change made since at once.
    void UpdateLayout();
    // The number of layout passes run so far (forced or because something changed).
    uint64_t LayoutsDone() const { return _layoutsDone; }
    // The input field that takes typed text, or null. A press anywhere but on it ends its edit.
    InputField* FocusedField() const;
    // Moves the keyboard focus to the field (null: to none); the field that had it ends its
    // edit first.
    void SetFocusedField(InputField* field);
    // The batcher that draws the canvases.
    UIBatcher& Batcher() { return _batcher; }

private:
    void Down(const PointerEvent& event);
    void Move(PointerEventData& data, Vector2 position);
    void Up(const PointerEvent& event, bool cancelled);
    void EnsureOverlay();
    // Runs the layout pass unless every value it reads equals what the last pass left.
    void LayoutWhenChanged();

    Ref<InputField> _focused;
    std::map<int, PointerEventData> _pointers;
    std::vector<PointerEvent> _injected;
    std::map<int, Vector2> _injectedPositions;
    UIFrame _frame;
    UIBatcher _batcher;
    Renderer* _renderer = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // The frame of the last layout pass (Time::frameCount()).
    uint64_t _laidOutFrame = 0;
    uint64_t _layoutsDone = 0;
    // Every value the layout pass reads (object and component identities, active and enabled
    // states, rectangle fields, group and element settings, root rectangles), as the last pass
    // left them; empty when that pass raised size events, whose handlers may change anything.
    std::vector<uint64_t> _layoutInputs;
    std::vector<uint64_t> _layoutScratch;
};
