#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/FrameStats.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

class GameObject;

// What RenderDemo draws and where it writes.
struct RenderDemoConfig {
    // Folder for the PNG frames (created if missing).
    std::string outputDir = "render_demo";
    // Frames simulated (at 1/60 s each) and every how many frames one is written.
    int frames = 120;
    int frameEvery = 10;
    // Size of the offscreen frame when RenderDemo opens its own window.
    int width = 540;
    int height = 960;
    uint32_t seed = 1;
};

// What RenderDemo did.
struct RenderDemoResult {
    bool ok = false;
    int framesWritten = 0;
    // Statistics of the last frame and the largest draw-call count seen.
    FrameStats lastFrame;
    int peakDrawCalls = 0;
};

// Builders for the render demo and benchmark scenes: a living room in the ART palette with
// chamfered furniture, made entirely in code.
class DemoScene {
public:
    // The living-room palette (ART.md): walls, floor and the four accents.
    static Color Wall();
    static Color Floor();
    static Color Accent(int index);
    // A wooden floor of planks (tileable), a wall with a soft stripe pattern.
    static std::shared_ptr<Texture> FloorTexture();
    static std::shared_ptr<Texture> WallTexture();
    // The room: floor, back and side walls with skirting, a window, under one root object.
    // width along X, depth along +Z from z = 0, height along Y; floor at y = 0.
    static GameObject* BuildRoom(float width, float depth, float height);
    // The main camera at the player's spot and the warm key light for a room of that depth.
    static GameObject* BuildCameraAndLight(float depth);
    // One furniture prop (index picks the kind: sofa, table, vase, TV, chair, lamp, shelf,
    // crate) as a single mesh with vertex colours, its base at y = 0.
    static std::shared_ptr<Mesh> PropMesh(int kind);
    // A shard of a broken prop (small bevelled chunk), base at y = 0.
    static std::shared_ptr<Mesh> PieceMesh(int kind);
    // The shared material props use (white Standard, colours come from the vertices).
    static std::shared_ptr<Material> PropMaterial();
};

// Builds a small lit room with chamfered boxes and spheres dropping onto the floor (simple
// animation: each bounce flashes its emission and throws a dust burst) and writes PNG frames
// to the output folder. Opens its own headless window when none is open, and its own engine
// when none is current. Returns the statistics of the run.
RenderDemoResult RenderDemo(const RenderDemoConfig& config = {});
