#pragma once

#include <functional>
#include <string>

class Canvas;
class GameObject;
class Image;
class RectTransform;
class Scene;

// The main scene: the managers (GameManager, LevelManager, UIManager), the toolkit's services
// (AudioManager with the game's seven sounds, Advertisement with its ad cover, EasyRemoteConfig,
// EasyReview), the maker's SDK object, the camera at the player's spot, and
// the screens (MainScreens). The program loads it from its scene file, content/data/scenes/
// Main.json, like the levels (which load into it additively); the file names the code-drawn
// sprites and generated sounds as assets and binds the buttons' presses to registered methods,
// so a maker edits it without a rebuild. The file is generated (tools/generate_content) from
// Build, which makes the same objects in code.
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

    // The scene file under the content folder.
    static constexpr const char* kFile = "scenes/Main.json";

    // Sets (or with an empty function, removes) the rig builder that Build calls last.
    static void SetThrowingRigBuilder(RigBuilder builder);
    // True when a rig builder is set.
    static bool HasThrowingRigBuilder();
    // Builds the main scene's objects into the scene in code (what the file is generated from).
    static void Build(Scene& scene);
    // Loads the scene file of the engine's content folder into the scene, as the scene manager
    // does for a scene without a builder (for builders that adjust the loaded scene before its
    // creation steps); returns the number of faults (-1: no readable file).
    static int Load(Scene& scene);
    // The scene file's text as Build makes it now: the objects built into a scratch scene of
    // the current engine and written before any of their creation steps runs. The scratch
    // scene replaces the loaded scenes: call it on an engine of its own with the content
    // registered (GameContent::Register), as tools/generate_content does.
    static std::string Document();
    // Writes Document() to kFile under the folder; false (with a log line) on failure.
    static bool WriteFile(const std::string& contentDir);
};
