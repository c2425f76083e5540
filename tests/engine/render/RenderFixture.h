#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

// One headless window per test suite (the GL context is the slow part) and a fresh engine
// with a renderer per test. The camera sits at (0, 0, -5) looking along +Z at the origin.
class RenderTest : public ::testing::Test {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 160;

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A camera at pos looking at target with a solid background.
    Camera* MakeCamera(const Vector3& pos, const Vector3& target, const Color& background);
    // An object drawing mesh with material at a position.
    MeshRenderer* MakeObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                             std::shared_ptr<Material> material, const Vector3& position);
    // A unit box mesh (shared by the tests of one suite).
    static std::shared_ptr<Mesh> BoxMesh(const Vector3& size = Vector3::One());
    // Draws one frame and returns the pixel at (x, y) from the bottom-left.
    Color DrawAndRead(int x, int y);
    // The pixel at (x, y) of the last frame.
    Color Pixel(int x, int y);

    static Window* s_window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

// Channel-wise closeness of two colours (bytes differ by at most tolerance / 255).
::testing::AssertionResult ColorNear(const Color& actual, const Color& expected,
                                     float tolerance = 3.0f / 255.0f);
// Brightness (mean of r, g, b).
float Luma(const Color& c);
