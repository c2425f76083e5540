#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/Rect.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/UIFrame.h"
#include "engine/ui/UIMesh.h"

// Turns the UI into screen-space triangles, grouped into runs that share a texture and a
// clip (built-in sprites share one atlas and text one glyph atlas, so a screen is a handful
// of runs), and draws them with the renderer's 2D API after the 3D frame. Group opacity is
// multiplied into each vertex' alpha.
class UIBatcher {
public:
    struct Batch {
        const Texture* texture = nullptr;
        BlendMode blend = BlendMode::AlphaBlend;
        bool clipped = false;
        Rect clip;
        std::vector<Vertex2D> vertices;
        std::vector<uint32_t> indices;
    };

    // Builds the triangles of every drawing canvas, in screen pixels.
    const std::vector<Batch>& Collect();
    // Collects and draws into the 2D target (the renderer's overlay callback).
    void Draw(Draw2D& draw);
    // The runs of the last collection.
    const std::vector<Batch>& Batches() const { return _batches; }
    // The element list of the last collection.
    const UIFrame& Frame() const { return _frame; }

private:
    bool CollectOnce();

    UIFrame _frame;
    UIMesh _mesh;
    std::vector<Batch> _batches;
};
