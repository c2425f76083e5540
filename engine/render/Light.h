#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// The directional key light: it shines along its transform's forward. One is used (the
// first enabled); without any, the renderer uses a default warm light from above the
// viewer's left shoulder.
class Light : public Component {
    RUBBLE_COMPONENT(Light)

public:
    // Light colour (warm by default) and intensity multiplier.
    Color color = Color::FromHex("#FFF0DA");
    float intensity = 0.8f;
    // Whether this light casts shadows (also needs RenderSettings shadows on).
    bool shadows = true;
    // How much of the key light a shadow takes away (0 none, 1 all of it).
    float shadowStrength = 0.8f;

    ~Light() override;

    // The light the renderer uses: the first enabled one, or null.
    static Light* Main();
    // Every enabled light, in the order they were enabled.
    static const std::vector<Light*>& All();
    // The direction light travels in world space (unit).
    Vector3 Direction() const;
    // The default light direction when no light exists (unit, pointing down and forward).
    static Vector3 DefaultDirection();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
