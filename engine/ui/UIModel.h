#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"

// A 3D model shown inside a UI rectangle (the shop's skins). The model — a copy of a
// template object, or a mesh with materials — stands on a stage of its own far from the
// scene, on layer kLayer; a camera there draws it into a render texture of twice the
// rectangle's pixel size (smooth edges), which this element then draws like an image, tinted
// by its colour. The model is framed to fit its bounds, turned by modelRotation and spun by
// rotationSpeed about the vertical axis in real time. The stage runs only while the element is
// visible, and its camera draws only in frames where something it shows changed (a transform,
// a material, a mesh, live particles, the texture size): a page of still models costs nothing
// after their first frame.
class UIModel : public Graphic {
    RUBBLE_COMPONENT(UIModel)

public:
    // The layer stages and their cameras use; main cameras can leave it out of their mask.
    static constexpr int kLayer = 31;

    // A mesh drawn when no template model is set.
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    // Euler angles in degrees applied to the model (a slight tilt reads best).
    Vector3 modelRotation{-12.0f, 30.0f, 0.0f};
    // Degrees per second about the vertical axis (0: still).
    float rotationSpeed = 0.0f;
    // Above 1 shows the model larger than its fitted size.
    float zoom = 1.0f;
    // The stage camera's vertical field of view in degrees.
    float fieldOfView = 25.0f;
    // Cleared colour behind the model (transparent by default).
    Color backgroundColor = Color::Clear();
    // Largest side of the render texture in pixels.
    int maxTextureSize = 1024;

    // Shows a copy of the template object (its own components come along, awake at once);
    // replaces any earlier model. Returns the copy.
    GameObject* SetModel(const GameObject& prototype);
    // Shows a mesh with one material; replaces any earlier model.
    void SetMesh(std::shared_ptr<Mesh> shownMesh, std::shared_ptr<Material> material);
    // The shown model object (null until something is set).
    GameObject* ModelObject() const;
    // The render texture (null until first visible).
    const std::shared_ptr<RenderTexture>& Texture() const { return _texture; }
    // The stage's camera (null before Awake).
    Camera* StageCamera() const;
    // True while the stage runs (the element is visible).
    bool StageActive() const;
    // True when the stage camera draws the current frame (something shown changed).
    bool RedrawsThisFrame() const;
    // How many frames the stage camera has drawn.
    int RedrawCount() const { return _redraws; }
    // Makes the next visible frame redraw (after a change the view cannot see).
    void SetDirty() { _dirty = true; }
    void Populate(UIMesh& uiMesh, float pixelsPerUnit) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void BuildStage();
    void Frame();
    void SetStageActive(bool active);
    void ClearTexture();
    bool IsVisible() const;
    // A value that changes whenever anything the stage camera would draw changes.
    uint64_t StageSignature() const;

    Ref<GameObject> _stage;
    Ref<GameObject> _turntable;
    Ref<GameObject> _model;
    Ref<Camera> _camera;
    std::shared_ptr<RenderTexture> _texture;
    float _spin = 0.0f;
    float _radius = 1.0f;
    Vector3 _centre;
    bool _framed = false;
    bool _dirty = true;
    bool _drawn = false;
    uint64_t _signature = 0;
    int _redraws = 0;
};
