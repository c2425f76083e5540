#pragma once

#include <functional>

class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;

// The main scene: the managers (GameManager, LevelManager, UIManager), the toolkit's services
// (AudioManager with the game's seven sounds, Advertisement with its ad cover, EasyRemoteConfig,
// EasyReview), the maker's SDK object, the camera at the player's spot, and
// the screens (MainScreens). It is made in code by a scene builder registered under "Main"
// (Register), so its button bindings, code-drawn sprites and sounds are live objects, not file
// data; level scenes load into it additively.
//
// The throwing rig (Player, InputManager, joystick, camera rig) is added by a rig builder that
// Build calls last, once everything above exists:
//
//   // content/src/throwing/ThrowingRig.cpp (any source linked into the content library)
//   [[maybe_unused]] const bool kRig = (MainScene::SetThrowingRigBuilder([](MainScene::RigContext&
//   rig) {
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
        // touch surface.
        Canvas& inputCanvas;
        Image& touchSurface;
        // The input canvas' area clear of notches and of the banner (a toolkit SafeArea over
        // the touch surface, letting touches through): controls such as the joystick go here.
        RectTransform& inputArea;
        // The root holding the GameManager, LevelManager and UIManager objects.
        GameObject& managers;
    };
    using RigBuilder = std::function<void(RigContext&)>;

    // The scene's name.
    static constexpr const char* kName = "Main";
    // The camera's vertical field of view in degrees. It stands at the rooms' player spot
    // (RoomKit::CameraPosition, 2 m up at the open side) looking at RoomKit::CameraTarget, along
    // +Z into the room and about 12 degrees down.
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
