#pragma once

// What the renderer did in one frame.
struct FrameStats {
    // Every draw call of the frame (scene, shadow map, outlines, particles, overlays).
    int drawCalls = 0;
    // Triangles of all those draw calls.
    int triangles = 0;
    // Draw calls of the main colour passes (opaque and transparent objects).
    int sceneDrawCalls = 0;
    int shadowDrawCalls = 0;
    int outlineDrawCalls = 0;
    int particleDrawCalls = 0;
    int overlayDrawCalls = 0;
    // Triangles of the colour passes of all cameras (what the player sees).
    int sceneTriangles = 0;
    // Triangles of the shadow map pass.
    int shadowTriangles = 0;
    // Merged batches (many objects in one buffer) and instanced draws among the scene calls.
    int mergedBatches = 0;
    int instancedDraws = 0;
    // Sub-mesh items inside a camera's view / outside it.
    int visibleItems = 0;
    int culledItems = 0;
    int particles = 0;
    int cameras = 0;
};
