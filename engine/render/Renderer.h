#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Matrix4.h"
#include "engine/render/Draw2D.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderable.h"

class Camera;

// Draws the frame in the Render stage: for each enabled camera (by depth) the shadow map of
// the key light, the opaque objects (batched), the outlines, then blended objects and
// particles back to front; then the overlay callbacks (the UI) with a 2D pixel projection;
// then shows the frame. Without an open Window it draws nothing.
//
// Batching: opaque sub-meshes whose materials have the same state (shader, keywords, values)
// form a group. Small meshes of a group are merged into one world-space buffer (kept while
// nothing in it moves; recently moved objects go to a second buffer); larger meshes drawn
// more than once are instanced.
//
// Every GPU call goes through its GpuDevice; this class decides what is drawn and in which
// order. Use it as an engine module (Engine::Current().Module<Renderer>()) or on its own in tests
// (construct one and call RenderFrame).
class Renderer : public EngineModule {
public:
    using OverlayFn = std::function<void(Draw2D&)>;

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The current engine's renderer module, else the newest renderer made while that engine
    // runs (the engine keeps the list); null without an engine or a renderer.
    static Renderer* Active();

    void Render() override { RenderFrame(); }
    int Order() const override { return 0; }

    // Draws one whole frame now and presents it.
    void RenderFrame();
    // The statistics of the last frame.
    const FrameStats& Stats() const { return _stats; }
    // Writes the last frame to a PNG file; false (with a log line) when there is no frame.
    bool Screenshot(const std::string& path);
    // The last frame as RGBA bytes, top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // One pixel of the last frame (x right, y up from the bottom-left); clear when none.
    Color ReadPixel(int x, int y);
    // Adds a callback that draws on top of the 3D frame; lower orders draw first. Returns an
    // id for RemoveOverlay.
    int AddOverlay(int order, OverlayFn fn);
    void RemoveOverlay(int id);
    // The scene-wide look this renderer uses (RenderSettings reads and writes it).
    RenderSettingsData& Settings() { return _settings; }
    // Turns batching (merging and instancing) on or off; off draws each sub-mesh alone.
    void SetBatching(bool on) { _batching = on; }
    bool Batching() const { return _batching; }
    // Meshes with more vertices than this are instanced instead of merged.
    static constexpr int kMergeVertexLimit = 1500;
    // Objects whose world bounds' half-diagonal is below this (metres) cast no shadow: pieces,
    // cups, bottles and plates add a thousand triangles each to the shadow map for a shadow
    // the size of a coin.
    static constexpr float kMinShadowCasterRadius = 0.3f;

private:
    struct DrawOp;
    struct MergedBatch;
    struct TransparentEntry;

    void RenderCamera(Camera& camera, bool primary);
    void BuildOpaqueOps(const std::vector<DrawItem*>& items);
    void BuildMergedOp(size_t groupHash, int part, Material* material,
                       const std::vector<DrawItem*>& items);
    // Fills op with one instanced draw of the sub-mesh for every item of the list (their
    // models appended to the instance data); false when the mesh has no GPU geometry.
    bool FillInstancedOp(const Mesh& mesh, int subMesh, const std::vector<DrawItem*>& items,
                         DrawOp& op);
    // Fits the light's box to what the camera sees and picks the casters inside it; false when
    // nothing is in shadow range.
    bool PrepareShadows(const std::vector<DrawItem*>& opaque);
    void BuildShadowOps(const std::vector<DrawItem*>& casters);
    void RenderShadowMap();
    // True while the item's object moved within the last frames (updated once a frame).
    bool Moving(const DrawItem& item);
    void DrawOps(bool depthOnly);
    void DrawOutlines(const std::vector<DrawItem*>& items, float viewportW, float viewportH);
    void DrawTransparent(Camera& camera, std::vector<DrawItem*>& blended);
    static DrawOp OpFor(const DrawItem& item);
    // Makes the material's program current (its skinned variant when asked) with the pass
    // values and the material's properties.
    bool BindMaterial(Material& material, bool skinned = false);
    GpuPassValues PassValues() const;
    void IssueOp(const DrawOp& op);
    void CountDraw(int indexCount, int instances, int* passCounter);
    void DrawOverlays();

    // The engine's list of renderers this one joined; empty when made without an engine.
    std::weak_ptr<std::vector<Renderer*>> _madeIn;
    FrameStats _stats;
    RenderSettingsData _settings;
    bool _batching = true;
    uint64_t _frame = 0;
    uint64_t _passStamp = 0;
    Draw2D _draw2d;
    struct Overlay {
        int order;
        int id;
        OverlayFn fn;
    };
    std::vector<Overlay> _overlays;
    int _nextOverlayId = 1;

    // Per camera pass.
    std::vector<DrawItem> _items;
    std::vector<DrawOp> _ops;
    // The shadow map's draws: the casters in the light's box, merged regardless of material.
    std::vector<DrawOp> _shadowOps;
    Matrix4 _lightViewProj;
    std::vector<uint8_t> _instanceData;
    Matrix4 _viewProj;
    Vector3 _cameraPos;
    Vector3 _cameraForward;
    bool _shadowsOn = false;
    Matrix4 _shadowMatrix;
    float _shadowStrength = 0.0f;
    Vector3 _toLight;
    Color _lightColor;
    Material* _boundMaterial = nullptr;
    bool _boundSkinned = false;
    int* _drawCounter = nullptr;
    int _scenePassTriangles = 0;

    // When each renderable last moved, for splitting settled from moving objects.
    struct Motion {
        uint64_t version = 0;
        uint64_t changedFrame = 0;
        uint64_t lastSeen = 0;
    };
    std::unordered_map<const Renderable*, Motion> _motion;
    std::map<std::pair<size_t, int>, std::unique_ptr<MergedBatch>> _merged;

    GpuDevice _gpu;
};
