#pragma once

#include <functional>

#include "engine/core/Vector3.h"

class Canvas;
class GameObject;
class Image;
class Scene;

// The main scene: the managers (GameManager, LevelManager, UIManager), the toolkit's services
// (AudioManager with the game's seven sounds, Advertisement with its ad cover, EasyRemoteConfig,
// EasyReview), the maker's SDK object, the camera at the player's spot with the key light, and
// the screens (MainScreens). It is made in code by a scene builder registered under "Main"
// (Register), so its button bindings, code-drawn sprites and sounds are live objects, not file
// data; level scenes load into it additively.
//
// The throwing rig (Player, InputManager, joystick, camera rig) is added by a rig builder that
// Build calls last, once everything above exists:
//
//   // content/src/throwing/ThrowingRig.cpp (any source linked into the content library)
//   [[maybe_unused]] const bool kRig = (MainScene::SetThrowingRigBuilder([](MainScene::RigContext& rig) {
//       GameObject* player = GameObject::Create("Player", rig.scene);
//       ...  // rig.camera, rig.inputCanvas, rig.touchSurface, rig.managers
//   }), true);
class MainScene {
public:
    // What the rig builder gets: the scene being built and the objects a rig attaches to.
    struct RigContext {
        Scene& scene;
        // The main camera's object (tag "MainCamera", Camera, AudioListener), placed at the
        // player's spot; the rig may reparent it under its own pivot.
        GameObject& camera;
        // The input canvas (sorting order -10, under the game's screens) and its full-screen
        // touch surface; a joystick goes on this canvas.
        Canvas& inputCanvas;
        Image& touchSurface;
        // The root holding the GameManager, LevelManager and UIManager objects.
        GameObject& managers;
    };
    using RigBuilder = std::function<void(RigContext&)>;

    // The scene's name.
    static constexpr const char* kName = "Main";
    // The camera's place and pose: the player's spot, a little above eye height, looking
    // along +Z into the room and slightly down; vertical field of view in degrees.
    static constexpr Vector3 kCameraPosition{0.0f, 1.9f, 0.0f};
    static constexpr float kCameraPitch = 12.0f;
    static constexpr float kCameraFieldOfView = 60.0f;
    // The bonus level comes after every this many levels (the level map shows as many numbers).
    static constexpr int kBonusLevelInterval = 5;

    // Sets (or with an empty function, removes) the rig builder that Build calls last.
    static void SetThrowingRigBuilder(RigBuilder builder);
    // True when a rig builder is set.
    static bool HasThrowingRigBuilder();
    // Registers the scene builder under kName (call after the engine exists, before loading).
    static void Register();
    // Builds the main scene's objects into the scene (the registered builder calls it).
    static void Build(Scene& scene);
};
