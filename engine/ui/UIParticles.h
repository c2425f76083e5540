#pragma once

#include "engine/ui/Graphic.h"

class ParticleSystem;

// Draws the particle system on its own object inside the canvas, in hierarchy order like any
// element (an effect over a button, under the next one). The system simulates in its own space
// (made Local when this element wakes): a particle at local (x, y) metres stands at
// (x, y) * unitsPerMetre canvas units from this element's pivot, its size scaled alike; depth
// is ignored. The 3D renderer leaves such a system out. Additive systems draw additively.
class UIParticles : public Graphic {
    RUBBLE_COMPONENT(UIParticles)

public:
    // Canvas units per particle metre (positions, speeds and sizes scale together).
    float unitsPerMetre = 100.0f;

    // An effect does not take touches.
    UIParticles() { raycastTarget = false; }

    // The drawn system (null when the object has none).
    ParticleSystem* System() const;
    void Populate(UIMesh& mesh, float pixelsPerUnit) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
