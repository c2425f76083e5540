#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

// The scene-wide light of a room: its ambient light and fog, applied to the render settings
// whenever the room becomes active (so each loaded level brings its own mood).
class RoomLook : public Component {
    RUBBLE_COMPONENT(RoomLook)

public:
    Color ambientSky = Color::FromHex("#6A7790");
    Color ambientGround = Color::FromHex("#5A5560");
    bool fog = true;
    Color fogColor = Color::FromHex("#F6E7D2");
    // Metres from the camera.
    float fogStart = 9.0f;
    float fogEnd = 26.0f;

    // Writes the values into the current render settings.
    void Apply() const;

protected:
    void OnEnable() override;
};
