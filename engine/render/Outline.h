#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

enum class OutlineMode {
    OutlineAll,      // the band shows even where other objects hide the outlined one
    OutlineVisible,  // the band shows only where nothing is in front of it
};

// Draws a band of one colour around the silhouette of the renderers on this object, a
// width in pixels wide, on top of the scene.
class Outline : public Component {
    RUBBLE_COMPONENT(Outline)

public:
    OutlineMode mode = OutlineMode::OutlineAll;
    Color color = Color::White();
    // Band width in pixels.
    float width = 2.0f;

    ~Outline() override;

    // Every enabled outline in an active object.
    static const std::vector<Outline*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
