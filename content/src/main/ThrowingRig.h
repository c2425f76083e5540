#pragma once

#include "content/src/main/MainScene.h"
#include "engine/core/Vector3.h"

class Canvas;
class CustomCamera;
class GameObject;
class Image;
class InputManager;
class Joystick;
class Player;
class ProjectileManager;
class Scene;
class Tutorial;

// Adds the throwing rig to the main scene: the aiming rig (Player) at the camera's spot with
// its projectile container, the camera rig (CustomCamera) under it holding the main camera so
// the view turns with the aim, the collection (ProjectileManager) filled with the throwables,
// the input (InputManager) on the input canvas's touch surface with a horizontal joystick, and
// the first-run tutorial on the tutorial screen's steps. Registered as the main scene's rig
// builder at load.
class ThrowingRig {
public:
    // The characters' layer (ContentLayers::kCharacters); the rig's aiming ray and throws
    // include it.
    static constexpr int kCharacterLayer = 10;
    // Where the resting projectile sits, in the aiming rig's space: below, ahead and to the right
    // of the eye, clear of the joystick and of the props aimed at.
    static constexpr Vector3 kContainerPosition{0.45f, -1.3f, 2.3f};

    // What Build made.
    struct Parts {
        Player* player = nullptr;
        CustomCamera* cameraRig = nullptr;
        InputManager* input = nullptr;
        Joystick* joystick = nullptr;
        ProjectileManager* collection = nullptr;
        Tutorial* tutorial = nullptr;
    };

    // The main scene's rig builder.
    static Parts Build(MainScene::RigContext& pRig);
    // Adds the rig to a scene whose camera object is given, with an input canvas and touch
    // surface of its own (scenes made in code by tests and tools). Managers found in the scene
    // (UIManager) are used when present.
    static Parts Build(Scene& pScene, GameObject& pCamera);
    // Fills a collection with every throwable template and skin, the explosive kinds, the
    // base collection and the prices.
    static void FillCollection(ProjectileManager& pCollection);
    // Makes sure the throwable assets and templates exist in the current engine: the meshes
    // and materials are registered, and the templates come from the content folder's files or,
    // when it has none, from the generator.
    static void EnsureThrowables();
};
