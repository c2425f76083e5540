#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIEventSystem.h"

// A fresh engine per test on a 540 x 960 screen at 160 dpi (one canvas unit of the 1080 x 1920
// reference is half a pixel), with helpers that feed pointer sequences through the UI event
// system a frame at a time.
class UITest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A root canvas at the reference resolution.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
    // Runs one frame (pointer events injected before it are handled in it).
    void Frame();
    // Presses and releases at the pixel, one frame each.
    void Tap(Vector2 pixel);
    // Presses at from, moves to `to` in `steps` frames, releases there.
    void Drag(Vector2 from, Vector2 to, int steps = 4);
    void Down(Vector2 pixel, int id = 0);
    void MoveTo(Vector2 pixel, int id = 0);
    void Up(Vector2 pixel, int id = 0);

    std::unique_ptr<Engine> engine;
    UIEventSystem* ui = nullptr;
};

// Closeness of two rectangles, coordinate by coordinate.
::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected,
                                    float tolerance = 0.01f);
