#pragma once

class Scene;

// The "Debug" scene that GameManager loads beside the main scene when its debug flag is set:
// a small debug button on every screen and the makers' console (DebugTool) with its four
// screens (main menu, level, colour and camera settings), its buttons, input fields and
// sliders. Made in code by a scene builder registered under kName.
class DebugScene {
public:
    // The scene's name.
    static constexpr const char* kName = "Debug";
    // The camera rotation sliders' ranges in degrees (pitch, yaw, roll).
    static constexpr float kPitchRange = 90.0f;
    static constexpr float kYawRange = 180.0f;
    static constexpr float kRollRange = 180.0f;

    // Registers the scene builder under kName (call after the engine exists).
    static void Register();
    // Builds the scene's objects into the scene (the registered builder calls it).
    static void Build(Scene& scene);
};
