#pragma once

#include "engine/core/Component.h"

class AudioDevice;

// Where the game is heard from: put one on the camera's object. The most recently enabled
// listener wins; with none the sound is heard from the main camera, or from the origin facing +Z
// when there is no camera either. The statics set the
// volume and pause of the whole game (they act on the current engine's AudioDevice).
class AudioListener : public Component {
    RUBBLE_COMPONENT(AudioListener)

public:
    ~AudioListener() override;

    // The volume of the whole game, 0 to 1.
    static float Volume();
    // Sets the volume of the whole game; clamped to 0..1.
    static void SetVolume(float volume);
    // True while every sound of the game is paused.
    static bool Paused();
    // Pauses or resumes every sound of the game.
    static void SetPaused(bool paused);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioDevice;

    // Leaves the device's list (disabled, destroyed, or the device shut down).
    void Detach();

    AudioDevice* _device = nullptr;
};
