/*
 * Shows a debugging panel over the running game with Dear ImGui and lets the user change live
 * objects. Attach creates the ImGui context, hooks an overlay into the renderer and puts a filter
 * before SDL's event queue; the destructor undoes this. PreRender collects the frame's figures,
 * the store's entries and the default selection into members, and Draw, run from the overlay,
 * turns them into three windows. Component fields travel as JSON: the field's writer produces a
 * value, an editor may change it, and the field's reader takes it back. Pausing and stepping work
 * through the global time scale, which EndFrame sets back to zero after a step.
 */
#include "app/inspector/Inspector.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/platform/private/SdlEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"

// An SDL keycode, so it can be compared with keysym.sym in FilterEvent as well as handed to the
// engine's GetKeyDown.
const int Inspector::kToggleKey = SDLK_F1;

namespace {

// Drawn after everything else, the game's UI included.
constexpr int kOverlayOrder = 1000000;
// The store is read again every this many frames (it is a query).
constexpr uint64_t kStoreRefreshFrames = 15;

using Json = nlohmann::json;
using Kind = FieldInfo::Kind;

// Writes a new value into a field through its reader, as a scene file would.
void WriteField(const FieldInfo& field, Component& component, const Json& value) {
    // The object's and the field's names go into the context before the reader runs, so they are
    // there while it handles the value.
    LoadContext ctx("inspector");
    ctx.ObjectPath() = component.gameObject().Name();
    ctx.FieldName() = field.name;
    field.read(&component, value, ctx);
}

// The array must have exactly n numbers. On a false return `out` may already be partly filled, so
// callers drop it and show the value as plain text instead.
bool ReadFloats(const Json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// The editor of one field; true when the value changed (written back by the caller). `ids`
// names the objects a reference written as {"ref": id} points at.
bool EditValue(const FieldInfo& field, const Json& value, const std::map<int, GameObject*>& ids,
               Json& changed) {
    // The field name is also the widget's ImGui id, which works because DrawComponent has pushed
    // the component's address as a surrounding id. In the cases below, `break` means the JSON does
    // not have the expected shape and leads to the read-only line at the end, while `return false`
    // means the widget was drawn and nothing changed.
    const char* label = field.name.c_str();
    switch (field.kind) {
        case Kind::Bool: {
            bool v = value.is_boolean() && value.get<bool>();
            if (!ImGui::Checkbox(label, &v)) return false;
            changed = v;
            return true;
        }
        case Kind::Integer: {
            if (!value.is_number()) break;
            int v = value.get<int>();
            if (!ImGui::DragInt(label, &v)) return false;
            changed = v;
            return true;
        }
        case Kind::Float: {
            if (!value.is_number()) break;
            float v = value.get<float>();
            // Equal minimum and maximum (both 0) tell ImGui not to clamp the dragged value.
            if (!ImGui::DragFloat(label, &v, 0.01f, 0.0f, 0.0f, "%.3f")) return false;
            changed = v;
            return true;
        }
        case Kind::Text: {
            if (!value.is_string()) break;
            char buf[256];
            std::snprintf(buf, sizeof(buf), "%s", value.get<std::string>().c_str());
            // Reports a change on Enter, not on each keystroke. ImGui keeps its own copy of the
            // text while the box is being edited, so refilling `buf` from the field every frame
            // does not undo the typing.
            if (!ImGui::InputText(label, buf, sizeof(buf), ImGuiInputTextFlags_EnterReturnsTrue))
                return false;
            changed = std::string(buf);
            return true;
        }
        case Kind::Enum: {
            // enumNames may be unset; the value is then shown as text, since there is nothing to
            // choose from.
            if (!value.is_string() || !field.enumNames) break;
            const std::vector<std::string> names = field.enumNames();
            const std::string now = value.get<std::string>();
            bool picked = false;
            if (ImGui::BeginCombo(label, now.c_str())) {
                for (const std::string& n : names)
                    if (ImGui::Selectable(n.c_str(), n == now)) {
                        changed = n;
                        picked = true;
                    }
                // EndCombo belongs to an open combo, so it is called just when BeginCombo returned
                // true.
                ImGui::EndCombo();
            }
            return picked;
        }
        case Kind::Color: {
            float c[4];
            if (!ReadFloats(value, c, 4)) break;
            if (!ImGui::ColorEdit4(label, c)) return false;
            changed = {c[0], c[1], c[2], c[3]};
            return true;
        }
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Vector4:
        case Kind::Quaternion: {
            // A quaternion is expected as three numbers, like a Vector3, but drags in steps of 0.5
            // instead of 0.01.
            const size_t n = field.kind == Kind::Vector2 ? 2 : field.kind == Kind::Vector4 ? 4 : 3;
            float v[4] = {};
            if (!ReadFloats(value, v, n)) break;
            bool edited = n == 2   ? ImGui::DragFloat2(label, v, 0.01f)
                          : n == 3 ? ImGui::DragFloat3(
                                         label, v, field.kind == Kind::Quaternion ? 0.5f : 0.01f)
                                   : ImGui::DragFloat4(label, v, 0.01f);
            if (!edited) return false;
            changed = Json::array();
            for (size_t i = 0; i < n; ++i) changed.push_back(v[i]);
            return true;
        }
        case Kind::Other:
            break;
    }
    // References, assets, lists and records are shown, not edited.
    std::string text = value.is_null() ? std::string("none") : value.dump();
    if (value.is_object() && value.contains("ref") && value["ref"].is_number_integer()) {
        // An id that is not in the map is shown as "-> ?" instead of being followed.
        auto it = ids.find(value["ref"].get<int>());
        text = it != ids.end() ? "-> " + it->second->Name() : std::string("-> ?");
    } else if (value.is_object() && value.contains("template")) {
        text = "template " + value["template"].dump();
    }
    // Keeps the line to 60 bytes: a text of 75 becomes its first 57 plus three dots, while one of
    // exactly 60 stays whole.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    ImGui::TextDisabled("%s: %s", label, text.c_str());
    return false;
}

}  // namespace

Inspector::Inspector() = default;

// Undoes Attach. The event filter and the overlay both hold a pointer to this object and use the
// ImGui context, so they are removed before the context goes; the two backends are shut down
// before DestroyContext because their state hangs on it.
Inspector::~Inspector() {
    if (!_attached) return;
    if (_window && !_window->Headless()) SDL_SetEventFilter(nullptr, nullptr);
    // The renderer is looked up again rather than remembered, and the removal is skipped when it
    // is not found.
    if (Renderer* r = Engine::Current().FindModule<Renderer>()) r->RemoveOverlay(_overlay);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

// Returns true when the inspector is already attached, in which case both arguments are ignored.
// Every failure leaves _attached false, which turns Input, PreRender and the destructor into
// no-ops, so the game can run on without the inspector.
bool Inspector::Attach(Window& window, bool visible) {
    if (_attached) return true;
    Renderer* renderer = Engine::Current().FindModule<Renderer>();
    if (!window.IsOpen() || !SdlEvents::Handle(window) || !renderer) {
        Log::Warning("Inspector: no window to draw on; the inspector is off");
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Nothing is written beside the game's data.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6.0f;
    style.FrameRounding = 4.0f;
    style.Colors[ImGuiCol_WindowBg].w = 0.88f;
    // Readable on a phone and a tablet alike: everything grows with the frame's short side.
    _scale = std::clamp(static_cast<float>(std::min(window.Width(), window.Height())) / 700.0f,
                        1.0f, 2.5f);
    // For a 1080 by 1920 frame the factor is 1080 / 700, about 1.54; a short side under 700 gives
    // 1 and one of 1750 or more gives 2.5. ScaleAllSizes multiplies what the style holds now, so
    // it must come after the roundings are set and run once per context.
    style.ScaleAllSizes(_scale);
    io.FontGlobalScale = _scale;
    // Both backends need the window's GL context to be current here. The version string heads the
    // shaders that ImGui compiles, and names GLSL for OpenGL ES 3.0.
    if (!ImGui_ImplSDL2_InitForOpenGL(SdlEvents::Handle(window), SDL_GL_GetCurrentContext()) ||
        !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        Log::Error("Inspector: Dear ImGui could not start on this context");
        ImGui::DestroyContext();
        return false;
    }
    _window = &window;
    _visible = visible;
    _attached = true;
    // The returned handle is kept for the destructor. Visibility is tested on each call, so hiding
    // the panel needs no change to the overlay, and no ImGui frame is begun while it is hidden.
    _overlay = renderer->AddOverlay(kOverlayOrder, [this](Draw2D& draw) {
        if (!_visible) return;
        // Whatever the UI batched so far goes first, so the panels lie on top.
        draw.Flush();
        Draw();
    });
    // SDL holds a single event filter, and this one gets `this` as its user data, so the inspector
    // must stay at the same address until the destructor clears it.
    if (!window.Headless()) SDL_SetEventFilter(&Inspector::FilterEvent, this);
    Log::Info("Inspector: ready (F1 shows and hides it)");
    return true;
}

// SDL calls this before an event enters its queue: 1 lets the event through to the game, 0 drops
// it. Input meant for the panel is dropped so that a click on a window does not also press
// something in the game beneath.
int Inspector::FilterEvent(void* self, SDL_Event* event) {
    auto* inspector = static_cast<Inspector*>(self);
    if (!inspector->_attached) return 1;
    // Comes before the visibility and capture tests, so the key reaches Input() even while ImGui
    // has the keyboard, and can bring a hidden panel back.
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == kToggleKey) return 1;
    if (!inspector->_visible) return 1;
    // ImGui gets the event first, whoever ends up with it. The capture flags read below are worked
    // out in ImGui::NewFrame, so they reflect the most recently drawn panel frame.
    ImGui_ImplSDL2_ProcessEvent(event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event->type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse ? 0 : 1;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard ? 0 : 1;
        // Other events, such as window changes and quitting, go on to the game even while the
        // panel has the focus.
        default:
            return 1;
    }
}

// Pausing stores the game's time scale and resuming puts it back: a game running at 0.5 returns to
// 0.5. The early return matters, because a second pause would read the scale of 0 that the first
// one set and lose the stored value.
void Inspector::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    if (paused) {
        // If the game itself stood at scale 0 when paused, 1 is stored, so resuming or stepping
        // makes time move.
        _savedScale = Time::timeScale() > 0.0f ? Time::timeScale() : 1.0f;
        Time::SetTimeScale(0.0f);
    } else {
        _stepping = false;
        Time::SetTimeScale(_savedScale);
    }
}

void Inspector::Step() {
    if (!_paused) return;
    // The frame's time step is taken when it starts: the scale must be back before the next
    // frame begins, and stays until that frame ends.
    _stepping = true;
    // Remembers the frame in which the step was asked for, so that EndFrame can tell it from the
    // frame that is to run.
    _stepFrame = Time::frameCount();
    Time::SetTimeScale(_savedScale);
}

void Inspector::Input() {
    if (!_attached) return;
    // Reads the key through the engine's input, which is why FilterEvent lets it pass. The leading
    // :: is needed because the method's own name hides the engine class here.
    if (::Input::GetKeyDown(kToggleKey)) _visible = !_visible;
}

// Ends a step. If Step was called in frame 100, the call at the end of frame 100 returns early,
// frame 101 runs at the stored scale, and the call at its end sets the scale back to 0.
void Inspector::EndFrame() {
    if (!_stepping || Time::frameCount() <= _stepFrame) return;
    _stepping = false;
    if (_paused) Time::SetTimeScale(0.0f);
}

// Gathers what Draw will show, so the drawing code works from stored figures. While the panel is
// hidden nothing is sampled, so the frame times cover visible frames.
void Inspector::PreRender() {
    if (!_attached || !_visible) return;
    Engine& engine = Engine::Current();
    // Unscaled time is used because the scaled step is 0 during a pause. _frameNext counts samples
    // without wrapping; its remainder gives the slot, so the oldest sample is overwritten once the
    // ring is full.
    _frameMs[_frameNext % _frameMs.size()] = Time::unscaledDeltaTime() * 1000.0f;
    ++_frameNext;
    if (Renderer* r = engine.FindModule<Renderer>()) _stats = r->Stats();
    _bodies = _awakeBodies = 0;
    for (Rigidbody* body : Engine::FindObjectsOfType<Rigidbody>()) {
        ++_bodies;
        if (!body->IsSleeping()) ++_awakeBodies;
    }
    PhysicsWorld* physics = engine.FindModule<PhysicsWorld>();
    // An absent module counts as 0, here and for the tweens, so the panel also works in a game
    // without them.
    _contacts = physics ? physics->TouchingPairCount() : 0;
    TweenManager* tweens = engine.FindModule<TweenManager>();
    _tweens = tweens ? tweens->ActiveCount() : 0;
    _routines = engine.Routines().Count();
    _objects = engine.ObjectCount();
    // 0 in _storeFrame means the store has not been read yet, which is why the value saved below
    // is at least 1. After a read in frame 30 the next comes in frame 45.
    if (_storeFrame == 0 || Time::frameCount() >= _storeFrame + kStoreRefreshFrames) {
        _store = KeyValueStore::Shared().Entries();
        _storeFrame = std::max<uint64_t>(1, Time::frameCount());
    }
    // Until the maker picks something, the main camera is shown.
    if (!_pickedDefault) {
        // Without a main camera nothing is marked as picked, so the search is repeated next frame.
        // Once it succeeds, or the user clicks an object, the flag keeps this block from replacing
        // the selection.
        if (Camera* cam = Camera::Main()) {
            _selected = &cam->gameObject();
            _pickedDefault = true;
            _reveal = true;
        }
    }
}

void Inspector::Draw() {
    // The backends go first because they supply the display size, time and input that
    // ImGui::NewFrame then uses. Everything up to ImGui::Render belongs to this one frame.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Three panels down the left side, leaving the rest of the view to the game.
    const float width = std::min(screen.x * 0.66f, 520.0f * _scale);
    const float gap = 6.0f * _scale;
    const float top = screen.y * 0.36f, middle = screen.y * 0.37f;
    // The third panel takes what the other two and four gaps leave. For a height of 1000 at scale
    // 1 the panels are 360, 370 and 246 high and start at 6, 372 and 748, so the last ends at 994,
    // one gap above the edge.
    const float bottom = screen.y - top - middle - 4.0f * gap;
    // Applied the first time round, so the user can then move and resize the windows. With no ini
    // file the layout starts afresh on each run.
    ImGui::SetNextWindowPos({gap, gap}, ImGuiCond_Once);
    ImGui::SetNextWindowSize({width, top}, ImGuiCond_Once);
    if (ImGui::Begin("Inspector")) {
        if (ImGui::BeginTabBar("tabs")) {
            if (ImGui::BeginTabItem("Scenes")) {
                DrawHierarchy();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Store")) {
                DrawStore();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    // End must follow Begin even when Begin returns false for a collapsed window, whereas
    // EndTabBar and EndTabItem may be called just after a true result.
    ImGui::End();
    ImGui::SetNextWindowPos({gap, top + 2.0f * gap}, ImGuiCond_Once);
    ImGui::SetNextWindowSize({width, middle}, ImGuiCond_Once);
    if (ImGui::Begin("Object")) DrawSelected();
    ImGui::End();
    ImGui::SetNextWindowPos({gap, top + middle + 3.0f * gap}, ImGuiCond_Once);
    ImGui::SetNextWindowSize({width, bottom}, ImGuiCond_Once);
    if (ImGui::Begin("Frame")) DrawFrame();
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The game's fields turn the platform's text input off when they lose focus.
    if (ImGui::GetIO().WantTextInput && !SDL_IsTextInputActive()) SDL_StartTextInput();
}

// Groups adjacent roots with the same scene pointer, so it relies on AllRoots keeping a scene's
// roots together. With roots a and b in one scene and c in another, `i` goes from 0 to 2 to 3 and
// the nodes show counts of 2 and 1.
void Inspector::DrawHierarchy() {
    ImGui::BeginChild("tree");
    std::vector<GameObject*> roots = Engine::Current().AllRoots();
    // Roots come scene by scene; each scene is one node.
    for (size_t i = 0; i < roots.size();) {
        Scene* scene = roots[i]->GetScene();
        size_t end = i;
        while (end < roots.size() && roots[end]->GetScene() == scene) ++end;
        const std::string name = scene ? scene->Name() : std::string("(no scene)");
        ImGui::SetNextItemOpen(true, ImGuiCond_Once);
        if (ImGui::TreeNode(scene ? static_cast<const void*>(scene) : &roots, "%s (%zu)",
                            name.c_str(), end - i)) {
            for (size_t k = i; k < end; ++k) DrawNode(roots[k]->transform());
            ImGui::TreePop();
        }
        i = end;
    }
    // The request to open the ancestors is used up by one pass over the tree. As this method runs
    // while the Scenes tab is showing, a request made under another tab waits until then.
    _reveal = false;
    ImGui::EndChild();
}

// Draws one object and, when its node is open, its children by recursion; closed branches cost no
// visit to their children.
void Inspector::DrawNode(Transform& node) {
    GameObject& go = node.gameObject();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (node.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
    if (_selected.Get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
    // The default pick is shown where it lies: its ancestors open once.
    GameObject* picked = _selected.Get();
    if (_reveal && picked && picked != &go && picked->transform().IsChildOf(node))
        ImGui::SetNextItemOpen(true);
    const bool inactive = !go.ActiveInHierarchy();
    if (inactive)
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    // An object named Door on layer 3 with the tag Exit reads "Door  L3  #Exit"; layer 0 and the
    // tag Untagged are left out. The node's id is the object's address, so a new label does not
    // close it.
    std::string label = go.Name();
    if (go.Layer() != 0) label += "  L" + std::to_string(go.Layer());
    if (!go.Tag().empty() && go.Tag() != "Untagged") label += "  #" + go.Tag();
    const bool open = ImGui::TreeNodeEx(&go, flags, "%s", label.c_str());
    // Popped before the children are drawn, so that each takes its colour from its own state and
    // the style stack stays balanced.
    if (inactive) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the node without selecting it. A real selection also
    // sets _pickedDefault, so PreRender will not replace it with the camera.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        _selected = &go;
        _pickedDefault = true;
    }
    // Leaves count as open too, so they reach the TreePop below, which has to match each
    // TreeNodeEx that returned true.
    if (!open) return;
    for (int i = 0; i < node.ChildCount(); ++i)
        if (Transform* child = node.GetChild(i)) DrawNode(*child);
    ImGui::TreePop();
}

void Inspector::DrawSelected() {
    // The handle is resolved anew on every draw, and a null result leads to the hint instead of a
    // stale pointer.
    GameObject* go = _selected.GetLive();
    if (!go) {
        ImGui::TextDisabled("Pick an object in the Scenes tab");
        return;
    }
    bool active = go->ActiveSelf();
    if (ImGui::Checkbox("##active", &active)) go->SetActive(active);
    ImGui::SameLine();
    ImGui::TextUnformatted(go->Name().c_str());
    ImGui::Text("layer %d   tag %s   scene %s", go->Layer(),
                go->Tag().empty() ? "-" : go->Tag().c_str(),
                go->GetScene() ? go->GetScene()->Name().c_str() : "-");
    ImGui::Separator();
    DrawTransform(go->transform());
    // Every live object gets an id, so references show the name of what they point at.
    SaveContext save;
    // `save` hands out the ids and is the same context the components' fields are written with
    // below, so the ids in their references match this map. The map has to be complete before the
    // first component is drawn, since a reference may point at any object. Both last for this one
    // draw.
    std::map<int, GameObject*> ids;
    std::vector<Transform*> open;
    // The walk uses its own stack instead of recursion and covers inactive and unselected objects
    // as well.
    for (GameObject* root : Engine::Current().AllRoots()) open.push_back(&root->transform());
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        ids[save.Assign(&t->gameObject())] = &t->gameObject();
        for (int i = 0; i < t->ChildCount(); ++i)
            if (Transform* child = t->GetChild(i)) open.push_back(child);
    }
    int index = 0;
    for (const auto& c : go->Components()) {
        // The transform has its own section above. Skipping it before index++ means it does not
        // use up one of the two places that start open.
        if (dynamic_cast<Transform*>(c.get())) continue;
        DrawComponent(*c, index++, save, ids);
    }
}

void Inspector::DrawTransform(Transform& transform) {
    ImGui::SetNextItemOpen(true, ImGuiCond_Once);
    if (!ImGui::CollapsingHeader("Transform")) return;
    // The header lies outside this id, so its open state carries over from one object to the next,
    // while the drag boxes belong to this transform.
    ImGui::PushID(&transform);
    Vector3 p = transform.LocalPosition();
    // DragFloat3 reads and writes three floats from &p.x, so Vector3 must keep x, y and z next to
    // each other in that order. The setter is called just when the user changed something.
    if (ImGui::DragFloat3("position", &p.x, 0.01f)) transform.SetLocalPosition(p);
    Vector3 e = transform.LocalEulerAngles();
    if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) transform.SetLocalEulerAngles(e);
    Vector3 s = transform.LocalScale();
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) transform.SetLocalScale(s);
    ImGui::PopID();
}

void Inspector::DrawComponent(Component& component, int index, SaveContext& save,
                              const std::map<int, GameObject*>& ids) {
    const TypeInfo& type = component.GetType();
    ImGui::PushID(&component);
    // The first two components start open and the rest closed; after that the user's choice stands
    // for each component.
    ImGui::SetNextItemOpen(index < 2, ImGuiCond_Once);
    // Overlap has to be allowed because the checkbox below is placed on top of the header, which
    // would otherwise take its clicks.
    const bool open =
        ImGui::CollapsingHeader(type.Name().c_str(), ImGuiTreeNodeFlags_AllowItemOverlap);
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 24.0f);
    bool enabled = component.Enabled();
    if (ImGui::Checkbox("##enabled", &enabled)) component.SetEnabled(enabled);
    if (open) {
        // Each field is written to JSON right before its editor is drawn, so a field shown later
        // already reflects an edit made to an earlier one in the same pass.
        type.ForEachField([&](const FieldInfo& field) {
            Json value;
            field.write(&component, value, save);
            Json changed;
            if (EditValue(field, value, ids, changed)) WriteField(field, component, changed);
        });
    }
    ImGui::PopID();
}

void Inspector::DrawFrame() {
    // The checkbox works on a copy, because SetPaused compares its argument with _paused and would
    // do nothing if the member had already changed.
    bool paused = _paused;
    if (ImGui::Checkbox("Pause", &paused)) SetPaused(paused);
    ImGui::SameLine();
    ImGui::BeginDisabled(!_paused);
    if (ImGui::Button("Step")) Step();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::Text("frame %llu", static_cast<unsigned long long>(Time::frameCount()));
    std::array<float, 120> ordered{};
    const size_t n = std::min(_frameNext, _frameMs.size());
    float worst = 0.0f, sum = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        // Puts the samples in order from oldest to newest. With 120 slots and 125 samples written,
        // i = 0 reads slot 5, the oldest, and i = 119 reads slot 4, the newest. Until the ring is
        // full the oldest is in slot 0.
        const size_t at = _frameNext >= _frameMs.size() ? (_frameNext + i) % _frameMs.size() : i;
        ordered[i] = _frameMs[at];
        worst = std::max(worst, ordered[i]);
        sum += ordered[i];
    }
    const float mean = n > 0 ? sum / static_cast<float>(n) : 0.0f;
    char overlay[64];
    std::snprintf(overlay, sizeof(overlay), "frame time: mean %.1f ms, worst %.1f ms", mean, worst);
    // The top of the plot is at least 34 ms, so small variations do not fill the whole height. A
    // worst frame of 20 ms leaves it at 34, one of 50 ms raises it to 60.
    ImGui::PlotLines("##frames", ordered.data(), static_cast<int>(n), 0, overlay, 0.0f,
                     std::max(34.0f, worst * 1.2f),
                     {ImGui::GetContentRegionAvail().x, 44.0f * _scale});
    // Two figures a row, so the panel stays short.
    if (ImGui::BeginTable("figures", 4, ImGuiTableFlags_RowBg)) {
        const std::pair<const char*, long long> figures[] = {
            {"draw calls", _stats.drawCalls},
            {"triangles", _stats.triangles},
            {"awake bodies", _awakeBodies},
            {"of bodies", _bodies},
            {"contacts", static_cast<long long>(_contacts)},
            {"tweens", _tweens},
            {"routines", static_cast<long long>(_routines)},
            {"objects", static_cast<long long>(_objects)},
        };
        for (size_t i = 0; i < std::size(figures); ++i) {
            if (i % 2 == 0) ImGui::TableNextRow();
            // Each figure takes a name column and a value column: even ones use columns 0 and 1,
            // odd ones 2 and 3. Figure 5 therefore lands in the third row, columns 2 and 3.
            ImGui::TableSetColumnIndex(static_cast<int>(i % 2) * 2);
            ImGui::TextDisabled("%s", figures[i].first);
            ImGui::TableSetColumnIndex(static_cast<int>(i % 2) * 2 + 1);
            ImGui::Text("%lld", figures[i].second);
        }
        ImGui::EndTable();
    }
}

// Shows the copy PreRender last took, so a change in the store can appear some frames late.
void Inspector::DrawStore() {
    if (_store.empty()) {
        ImGui::TextDisabled("The store is empty");
        return;
    }
    if (!ImGui::BeginTable(
            "store", 2,
            ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_ScrollY))
        return;
    ImGui::TableSetupColumn("key");
    ImGui::TableSetupColumn("value");
    ImGui::TableHeadersRow();
    for (const KeyValueStore::Entry& e : _store) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(e.key.c_str());
        ImGui::TableSetColumnIndex(1);
        if (e.isText) {
            // Cuts long texts to 80 bytes, 77 plus three dots. The quotes added below tell the
            // text "5" from the number 5.
            std::string shown = e.text.size() > 80 ? e.text.substr(0, 77) + "..." : e.text;
            ImGui::TextWrapped("\"%s\"", shown.c_str());
        } else {
            ImGui::Text("%d", e.number);
        }
    }
    ImGui::EndTable();
}
