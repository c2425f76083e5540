#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/FrameStats.h"

class Component;
class GameObject;
class SaveContext;
class Transform;
class Window;
union SDL_Event;

// The makers' in-game inspector, drawn with Dear ImGui over the finished frame (after the game's
// UI): the hierarchy of every loaded scene (active state, layer, tag), the selected object's
// components with their registered fields shown and edited live, a frame panel (frame time
// graph, draw calls, triangles, awake bodies, contacts, tweens, routines, objects) with pause
// and single-frame step, and the store's keys with their values. F1 shows and hides it. In a
// window it takes the mouse and keys that land on its panels; the game gets the rest. Made by
// the program for makers only: nothing in the game refers to it.
class Inspector final : public EngineModule {
public:
    // The key that shows and hides the inspector (an SDL keycode).
    static const int kToggleKey;

    Inspector();
    ~Inspector() override;
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // Sets up Dear ImGui on the window's context and hooks the renderer's overlay; false (with
    // a log line) when it cannot. `visible` shows it from the first frame.
    bool Attach(Window& window, bool visible);
    // Shows or hides the panels.
    void SetVisible(bool visible) { _visible = visible; }
    bool Visible() const { return _visible; }
    // Pauses the game (time scale 0) or lets it run again at the scale it had.
    void SetPaused(bool paused);
    bool Paused() const { return _paused; }
    // While paused: runs the next frame at the saved time scale, then pauses again.
    void Step();

    // The F1 toggle.
    void Input() override;
    // The frame's figures (the renderer's of the frame before, complete).
    void PreRender() override;
    // Ends a stepped frame.
    void EndFrame() override;
    // After the input module (which starts the frame's key list), before the UI.
    int Order() const override { return 50; }

private:
    void Draw();
    void DrawHierarchy();
    void DrawNode(Transform& node);
    void DrawSelected();
    void DrawTransform(Transform& transform);
    void DrawComponent(Component& component, int index, SaveContext& save,
                       const std::map<int, GameObject*>& ids);
    void DrawFrame();
    void DrawStore();
    // SDL's event filter: feeds Dear ImGui and keeps what it takes from the game.
    static int FilterEvent(void* self, SDL_Event* event);

    bool _attached = false;
    bool _visible = false;
    bool _paused = false;
    bool _stepping = false;
    // The frame during which the step was asked for; the frame after it is the stepped one.
    uint64_t _stepFrame = 0;
    float _savedScale = 1.0f;
    int _overlay = 0;
    // Size of the panels' text and spacing (1 on a phone).
    float _scale = 1.0f;
    Window* _window = nullptr;
    Ref<GameObject> _selected;
    bool _pickedDefault = false;
    // Opens the tree down to the selection on the next draw.
    bool _reveal = false;
    // Frame times in milliseconds, oldest first once the ring has wrapped.
    std::array<float, 120> _frameMs{};
    size_t _frameNext = 0;
    FrameStats _stats;
    int _awakeBodies = 0;
    int _bodies = 0;
    size_t _contacts = 0;
    int _tweens = 0;
    size_t _routines = 0;
    size_t _objects = 0;
    std::vector<KeyValueStore::Entry> _store;
    uint64_t _storeFrame = 0;
};
