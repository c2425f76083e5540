/*
 * Renders small scenes and compares draw counts and pixels to show that batching saves draw calls
 * without changing the picture. Objects made through the fixture are drawn by RenderFrame, and
 * Stats and the pixel reads then describe that last frame, so a frame must be rendered after a
 * change and before a check. The tests cover batching against single draws, materials that diverge
 * and become equal again, and objects that move or are disabled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/render/RenderFixture.h"

namespace {

class BatchingTest : public RenderTest {
protected:
    void SetUp() override {
        // The base set-up must run first, as the camera used below comes from it.
        RenderTest::SetUp();
        camera->transform().SetPosition({0, 6, -7});
        camera->transform().LookAt({0, 0, 0});
        camera->fieldOfView = 60.0f;
    }

    // Renders before reading back, so a Stats call right after it belongs to the same picture.
    std::vector<uint8_t> Frame() {
        renderer->RenderFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        renderer->ReadPixels(rgba, w, h);
        return rgba;
    }
};

TEST_F(BatchingTest, BatchedFrameMatchesUnbatchedFrame) {
    renderer->Settings().shadows = true;
    auto shared = Material::WithColor(Color::FromHex("#F3A712"));
    auto other = Material::WithColor(Color::FromHex("#669BBC"));
    std::shared_ptr<Mesh> small = BoxMesh({0.4f, 0.4f, 0.4f});
    MeshBuilder big;
    big.Sphere(0.5f, 48, 40);  // over the merge limit: drawn instanced
    std::shared_ptr<Mesh> sphere = big.Build();
    // Guards the counts below: at or under the limit the spheres would no longer be the instanced
    // case.
    ASSERT_GT(sphere->VertexCount(), Renderer::kMergeVertexLimit);
    // Eight columns by six rows. Every third box uses the other colour, which makes 16 against 32.
    for (int i = 0; i < 48; ++i) {
        Vector3 p{-3.0f + (i % 8) * 0.85f, 0.2f, -2.0f + (i / 8) * 0.8f};
        MeshRenderer* r = MakeObject("Small", small, i % 3 == 0 ? other : shared, p);
        r->transform().SetEulerAngles({0, i * 17.0f, 0});
        // Copies with equal values batch with the shared material.
        if (i % 4 == 1) r->material()->EnableKeyword("_EMISSION");
    }
    for (int i = 0; i < 3; ++i) MakeObject("Big", sphere, other, {-1.5f + i * 1.5f, 1.2f, 2.5f});

    std::vector<uint8_t> batched = Frame();
    FrameStats b = renderer->Stats();
    renderer->SetBatching(false);
    std::vector<uint8_t> single = Frame();
    FrameStats s = renderer->Stats();

    // Unbatched, each object is one draw: 48 boxes + 3 spheres.
    EXPECT_EQ(s.sceneDrawCalls, 51);
    // Two colours with and without the emission variant merge into four buffers; the three
    // spheres are one instanced draw.
    EXPECT_EQ(b.sceneDrawCalls, 5);
    EXPECT_GE(b.instancedDraws, 1);
    EXPECT_EQ(b.sceneTriangles, s.sceneTriangles);
    ASSERT_EQ(batched.size(), single.size());
    // Merged vertices are moved on the CPU, single ones on the GPU: only edge pixels may differ.
    int differing = 0;
    // Walks RGBA pixels four bytes at a time and takes the largest difference of the three colour
    // channels, leaving alpha out. Up to 8 of 255 counts as equal.
    for (size_t i = 0; i < batched.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(batched[i + c] - single[i + c]));
        if (d > 8) ++differing;
    }
    // Fewer than one pixel in 200 may differ; a 160 x 160 frame has 25600 pixels, which gives a
    // limit of 128.
    EXPECT_LT(differing, static_cast<int>(batched.size() / 4 / 200))
        << differing << " pixels differ";
}

TEST_F(BatchingTest, EqualInstancesShareABatchUntilOneChanges) {
    auto shared = Material::WithColor(Color::FromHex("#E4572E"));
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 40; ++i) {
        MeshRenderer* r = MakeObject("Prop", BoxMesh({0.3f, 0.3f, 0.3f}), shared,
                                     {-2.0f + (i % 8) * 0.55f, 0.15f, -1.0f + (i / 8) * 0.6f});
        // What props do at creation: their own instance with the emission keyword on.
        r->material()->EnableKeyword("_EMISSION");
        boxes.push_back(r);
    }
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Stats().sceneDrawCalls, 1);
    EXPECT_EQ(renderer->Stats().mergedBatches, 1);
    // One changed value takes this box out of the batch: 39 boxes in one draw and this one in
    // another.
    boxes[5]->material()->SetColor("_EmissionColor", Color(0.5f, 0.5f, 0.5f, 1));
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Stats().sceneDrawCalls, 2);
    // Black is the value the other boxes have by default, so the states are equal again and the
    // box rejoins them.
    boxes[5]->material()->SetColor("_EmissionColor", Color::Black());
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Stats().sceneDrawCalls, 1);
}

TEST_F(BatchingTest, MovedAndRemovedObjectsLeaveTheMergedBuffer) {
    auto mat = Material::WithColor(Color::FromHex("#29335C"));
    MeshRenderer* mover = MakeObject("Mover", BoxMesh({0.8f, 0.8f, 0.8f}), mat, {-2, 0.4f, 0});
    MeshRenderer* stayer = MakeObject("Stayer", BoxMesh({0.8f, 0.8f, 0.8f}), mat, {0, 0.4f, 2});
    // Reads the pixel where a world point lands in the last rendered frame, so it is called only
    // after RenderFrame.
    auto at = [&](const Vector3& p) {
        Vector3 s = camera->WorldToScreenPoint(p);
        return Pixel(int(s.x), int(s.y));
    };
    Color bg = Color::FromHex("#9ED8F5");
    for (int i = 0; i < 40; ++i) renderer->RenderFrame();  // long settled
    EXPECT_FALSE(ColorNear(at({-2, 0.4f, 0}), bg));
    // Moves the box after the buffer has settled. Stale vertices would still cover the old place,
    // so the checks look at the old place, the new one and the box that stayed.
    mover->transform().SetPosition({2, 0.4f, 0});
    renderer->RenderFrame();
    EXPECT_TRUE(ColorNear(at({-2, 0.4f, 0}), bg));
    EXPECT_FALSE(ColorNear(at({2, 0.4f, 0}), bg));
    EXPECT_FALSE(ColorNear(at({0, 0.4f, 2}), bg));
    stayer->SetEnabled(false);
    renderer->RenderFrame();
    EXPECT_TRUE(ColorNear(at({0, 0.4f, 2}), bg));
    EXPECT_FALSE(ColorNear(at({2, 0.4f, 0}), bg));
}

}  // namespace
