#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <bit>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace {

// The first live handler of type I on the object or its nearest ancestor that has one.
template <typename I>
I* FindHandler(GameObject* from, GameObject** owner = nullptr) {
    for (GameObject* go = from; go;) {
        for (const auto& c : go->Components()) {
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<I*>(c.get())) {
                if (owner) *owner = go;
                return h;
            }
        }
        Transform* parent = go->transform().Parent();
        go = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Every live handler of type I on exactly this object.
template <typename I>
std::vector<I*> HandlersOn(GameObject* go) {
    std::vector<I*> out;
    if (!go) return out;
    for (const auto& c : go->Components())
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
    return out;
}

void PushLayoutWord(std::vector<uint64_t>& out, const void* p) {
    out.push_back(reinterpret_cast<uintptr_t>(p));
}

// Floats go in by their bits: equal bits give the pass the same arithmetic.
void PushLayoutFloats(std::vector<uint64_t>& out, float a, float b) {
    out.push_back(uint64_t{std::bit_cast<uint32_t>(a)} << 32 | std::bit_cast<uint32_t>(b));
}

// Appends what the layout pass reads and writes at one active element: its rectangle (with
// the noted size, and a root's whole rectangle, which comes from the screen and the canvas'
// scaling), its layout groups, and its LayoutElement and position when its parent has a group. The
// types are final, so comparing type descriptions finds what the pass's casts find, for less.
// Returns true when the element has a layout group.
bool PushLayoutElement(GameObject& go, RectTransform* rt, bool hasParentRect, bool underGroup,
                       std::vector<uint64_t>& out) {
    PushLayoutWord(out, rt);
    if (rt) {
        PushLayoutFloats(out, rt->anchorMin.x, rt->anchorMin.y);
        PushLayoutFloats(out, rt->anchorMax.x, rt->anchorMax.y);
        PushLayoutFloats(out, rt->pivot.x, rt->pivot.y);
        // The position only matters where a group writes it: sizes never read it.
        if (underGroup) PushLayoutFloats(out, rt->anchoredPosition.x, rt->anchoredPosition.y);
        PushLayoutFloats(out, rt->sizeDelta.x, rt->sizeDelta.y);
        PushLayoutFloats(out, rt->NotedSize().x, rt->NotedSize().y);
        if (!hasParentRect) {
            Rect r = rt->LocalRect();
            PushLayoutFloats(out, r.x, r.y);
            PushLayoutFloats(out, r.width, r.height);
        }
    }
    // The number of groups goes first, so that the list reads back one way only.
    const size_t groups = out.size();
    out.push_back(0);
    const TypeInfo& groupType = HorizontalLayoutGroup::StaticType();
    for (const auto& c : go.Components()) {
        if (&c->GetType() != &groupType) continue;
        auto* g = static_cast<HorizontalLayoutGroup*>(c.get());
        ++out[groups];
        PushLayoutWord(out, g);
        out.push_back(g->Enabled());
        PushLayoutFloats(out, g->paddingLeft, g->paddingRight);
        PushLayoutFloats(out, g->paddingTop, g->paddingBottom);
        PushLayoutFloats(out, g->spacing, 0.0f);
        out.push_back(static_cast<uint64_t>(g->childAlignment) << 4 |
                      uint64_t{g->childControlWidth} << 3 | uint64_t{g->childControlHeight} << 2 |
                      uint64_t{g->childForceExpandWidth} << 1 | g->childForceExpandHeight);
    }
    if (underGroup) {
        LayoutElement* le = nullptr;
        const TypeInfo& elementType = LayoutElement::StaticType();
        for (const auto& c : go.Components())
            if (&c->GetType() == &elementType) {
                le = static_cast<LayoutElement*>(c.get());
                break;
            }
        PushLayoutWord(out, le);
        if (le) {
            out.push_back(uint64_t{le->Enabled()} << 1 | le->ignoreLayout);
            PushLayoutFloats(out, le->minWidth, le->minHeight);
            PushLayoutFloats(out, le->preferredWidth, le->preferredHeight);
            PushLayoutFloats(out, le->flexibleWidth, le->flexibleHeight);
        }
    }
    const bool group = out[groups] > 0;
    out.push_back(go.transform().Children().size());
    return group;
}

// Lays out the tree below go, parents first. parentRect is the rectangle of the nearest
// ancestor with a RectTransform (null at a root canvas): it is carried down the walk, so no
// element asks its ancestors again for theirs. raised is set when a size change event was
// raised. Each element's inputs go to `inputs` once the pass has written it, so the list ends
// as what AppendLayoutInputs would find after the pass (unless a size handler changed more).
void LayoutTree(GameObject& go, const Rect* parentRect, bool underGroup, bool& raised,
                std::vector<uint64_t>& inputs) {
    if (!go.ActiveSelf()) {
        PushLayoutWord(inputs, &go);
        inputs.push_back(0);
        return;
    }
    PushLayoutWord(inputs, &go);
    inputs.push_back(1);
    RectTransform* rt = nullptr;
    for (const auto& c : go.Components())
        if ((rt = dynamic_cast<RectTransform*>(c.get()))) break;
    const bool hasParentRect = parentRect != nullptr;
    Rect own;
    if (rt) {
        own = parentRect ? rt->LocalRectIn(*parentRect) : rt->LocalRect();
        if (rt->NoteSize(own.Size())) raised = true;
        parentRect = &own;
        for (const auto& c : go.Components())
            if (auto* g = dynamic_cast<HorizontalLayoutGroup*>(c.get()); g && g->Enabled())
                g->ApplyIn(own);
    }
    bool group = PushLayoutElement(go, rt, hasParentRect, underGroup, inputs) && rt;
    for (Transform* child : go.transform().Children())
        LayoutTree(child->gameObject(), parentRect, group, raised, inputs);
}

// Appends what LayoutTree would read below go, in the order it records it, and stops with
// false at the first element whose words differ from `last` at the same place.
bool AppendLayoutInputs(GameObject& go, bool hasParentRect, bool underGroup,
                        const std::vector<uint64_t>& last, std::vector<uint64_t>& out) {
    const size_t from = out.size();
    PushLayoutWord(out, &go);
    out.push_back(go.ActiveSelf());
    bool group = false;
    RectTransform* rt = nullptr;
    if (go.ActiveSelf()) {
        const TypeInfo& rectType = RectTransform::StaticType();
        for (const auto& c : go.Components())
            if (&c->GetType() == &rectType) {
                rt = static_cast<RectTransform*>(c.get());
                break;
            }
        group = PushLayoutElement(go, rt, hasParentRect, underGroup, out) && rt;
    }
    if (out.size() > last.size() ||
        !std::equal(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                    last.begin() + static_cast<std::ptrdiff_t>(from)))
        return false;
    if (!go.ActiveSelf()) return true;
    for (Transform* child : go.transform().Children())
        if (!AppendLayoutInputs(child->gameObject(), hasParentRect || rt, group, last, out))
            return false;
    return true;
}

// The object a press landing on `hit` goes to, and its pointer-down handler when it has one:
// the nearest pointer-down handler, else the nearest click handler (which still gets its click).
GameObject* PressReceiver(GameObject* hit, IPointerDownHandler** down) {
    *down = nullptr;
    GameObject* owner = nullptr;
    if (!hit) return nullptr;
    if ((*down = FindHandler<IPointerDownHandler>(hit, &owner))) return owner;
    FindHandler<IPointerClickHandler>(hit, &owner);
    return owner;
}

}  // namespace

UIEventSystem::UIEventSystem() = default;

UIEventSystem::~UIEventSystem() {
    *_alive = false;
}

UIEventSystem* UIEventSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().FindModule<UIEventSystem>() : nullptr;
}

void UIEventSystem::Input() {
    // The platform's list is this frame's only when the input module started the frame.
    const bool platform = Engine::Current().FindModule<InputModule>() != nullptr;
    const bool events = !_injected.empty() || (platform && !::Input::PointerEvents().empty());
    if (!events) return;
    // Hit tests need the layout the last frame was drawn with; it is laid out here only when
    // that frame was not (the first frame, or one drawn without this module).
    if (_laidOutFrame + 1 < Time::frameCount()) LayoutWhenChanged();
    if (platform)
        for (const PointerEvent& e : ::Input::PointerEvents()) Process(e);
    std::vector<PointerEvent> injected;
    injected.swap(_injected);
    for (const PointerEvent& e : injected) Process(e);
}

void UIEventSystem::PreRender() {
    // Once a frame, after the game's updates and tweens have changed the UI.
    LayoutWhenChanged();
    EnsureOverlay();
}

void UIEventSystem::Inject(PointerPhase phase, Vector2 pixel, int pointerId) {
    PointerEvent e;
    e.pointerId = pointerId;
    e.phase = phase;
    e.position = pixel;
    auto it = _injectedPositions.find(pointerId);
    if (it != _injectedPositions.end() && phase != PointerPhase::Down) e.delta = pixel - it->second;
    _injectedPositions[pointerId] = pixel;
    _injected.push_back(e);
}

void UIEventSystem::InjectTap(Vector2 pixel, int pointerId) {
    Inject(PointerPhase::Down, pixel, pointerId);
    Inject(PointerPhase::Up, pixel, pointerId);
}

void UIEventSystem::Process(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down:
            Down(event);
            break;
        case PointerPhase::Move: {
            auto it = _pointers.find(event.pointerId);
            if (it != _pointers.end()) Move(it->second, event.position);
            break;
        }
        case PointerPhase::Up:
            Up(event, false);
            break;
        case PointerPhase::Cancel:
            Up(event, true);
            break;
    }
}

float UIEventSystem::DragThresholdPixels() const {
    return dragThresholdDp * Screen::Density();
}

GameObject* UIEventSystem::Raycast(Vector2 pixel) {
    _frame.Build();
    const UIFrame::Element* hit = _frame.Raycast(pixel);
    return hit ? hit->object : nullptr;
}

GameObject* UIEventSystem::PressReceiverAt(Vector2 pixel) {
    IPointerDownHandler* down = nullptr;
    return PressReceiver(Raycast(pixel), &down);
}

bool UIEventSystem::IsPointerOverUI(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.pointerEnter.Get() != nullptr;
}

void UIEventSystem::UpdateLayout() {
    ++_layoutsDone;
    bool raised = false;
    _layoutInputs.clear();
    for (Canvas* c : UIFrame::RootCanvases()) {
        PushLayoutWord(_layoutInputs, c);
        LayoutTree(c->gameObject(), nullptr, false, raised, _layoutInputs);
    }
    _laidOutFrame = Time::frameCount();
    // Size handlers may have changed what the pass had read already: the next frame lays out
    // again, as it always did.
    if (raised) _layoutInputs.clear();
}

void UIEventSystem::LayoutWhenChanged() {
    if (!_layoutInputs.empty()) {
        _layoutScratch.clear();
        bool same = true;
        for (Canvas* c : UIFrame::RootCanvases()) {
            PushLayoutWord(_layoutScratch, c);
            same = AppendLayoutInputs(c->gameObject(), false, false, _layoutInputs, _layoutScratch);
            if (!same) break;
        }
        if (same && _layoutScratch == _layoutInputs) {
            _laidOutFrame = Time::frameCount();
            return;
        }
    }
    UpdateLayout();
}

InputField* UIEventSystem::FocusedField() const {
    return _focused.GetLive();
}

void UIEventSystem::SetFocusedField(InputField* field) {
    InputField* old = _focused.Get();
    if (old == field) return;
    _focused = field;
    if (old) old->SetFocused(false);
    // The old field's handlers may have moved the focus already.
    if (field && _focused.Get() == field) field->SetFocused(true);
}

void UIEventSystem::Down(const PointerEvent& event) {
    // A second press of the same pointer without a release ends the first one.
    if (_pointers.count(event.pointerId)) Up(event, true);
    PointerEventData data;
    data.pointerId = event.pointerId;
    data.position = event.position;
    data.pressPosition = event.position;
    data.eligibleForClick = true;
    GameObject* hit = Raycast(event.position);
    data.pointerEnter = hit;
    IPointerDownHandler* down = nullptr;
    if (hit) data.pointerPress = PressReceiver(hit, &down);
    // A press elsewhere ends the edit of the focused field before the pressed control reacts
    // (a slider moves on the down): the edit's handlers see the state before the press.
    if (InputField* field = _focused.GetLive())
        if (data.pointerPress.Get() != &field->gameObject()) SetFocusedField(nullptr);
    if (hit) {
        // The edit's handlers may have hidden the control; objects are freed only at the end
        // of the frame, so the handler is still there to ask.
        GameObject* receiver = data.pointerPress.Get();
        if (down && receiver && receiver->ActiveInHierarchy()) down->OnPointerDown(data);
        GameObject* dragOwner = nullptr;
        if (FindHandler<IDragHandler>(hit, &dragOwner)) {
            data.pointerDrag = dragOwner;
            for (auto* h : HandlersOn<IInitializePotentialDragHandler>(dragOwner))
                h->OnInitializePotentialDrag(data);
        }
    }
    _pointers[event.pointerId] = data;
}

void UIEventSystem::Move(PointerEventData& data, Vector2 position) {
    data.delta = position - data.position;
    data.position = position;
    bool beyond = Vector2::Distance(position, data.pressPosition) >= DragThresholdPixels();
    if (beyond) data.eligibleForClick = false;
    GameObject* dragObject = data.pointerDrag.Get();
    if (!dragObject) return;
    if (!data.dragging && (beyond || !data.useDragThreshold)) {
        data.dragging = true;
        for (auto* h : HandlersOn<IBeginDragHandler>(dragObject)) h->OnBeginDrag(data);
    }
    if (data.dragging)
        for (auto* h : HandlersOn<IDragHandler>(dragObject)) h->OnDrag(data);
}

void UIEventSystem::Up(const PointerEvent& event, bool cancelled) {
    auto it = _pointers.find(event.pointerId);
    if (it == _pointers.end()) return;
    PointerEventData data = it->second;
    _pointers.erase(it);
    if (!cancelled && event.position != data.position) Move(data, event.position);
    GameObject* press = data.pointerPress.Get();
    for (auto* h : HandlersOn<IPointerUpHandler>(press)) h->OnPointerUp(data);
    if (!cancelled && press && data.eligibleForClick) {
        GameObject* clickOwner = nullptr;
        GameObject* hit = Raycast(data.position);
        auto* click = hit ? FindHandler<IPointerClickHandler>(hit, &clickOwner) : nullptr;
        if (click && clickOwner == press) click->OnPointerClick(data);
    }
    if (data.dragging)
        if (GameObject* drag = data.pointerDrag.Get())
            for (auto* h : HandlersOn<IEndDragHandler>(drag)) h->OnEndDrag(data);
}

void UIEventSystem::EnsureOverlay() {
    Renderer* renderer = Renderer::Active();
    if (!renderer || renderer == _renderer) return;
    _renderer = renderer;
    std::weak_ptr<bool> alive = _alive;
    // The hook outlives this module when the renderer does; the token makes it a no-op then.
    renderer->AddOverlay(1000, [this, alive](Draw2D& draw) {
        auto on = alive.lock();
        if (on && *on) _batcher.Draw(draw);
    });
}
