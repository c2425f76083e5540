#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Outline.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

// A 0.4 m wide, 2 m tall box on two bones: each vertex's weight on the tip bone is its
// height / 2, so the bottom face follows the root bone and the top face the tip bone.
class SkinnedMeshTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        root = &GameObject::Create("Root")->transform();
        tip = &GameObject::Create("Tip", root)->transform();
        tip->SetLocalPosition({0, 1, 0});
        GameObject* body = GameObject::Create("Body");
        skin = body->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(Strip());
        skin->SetBones({root, tip});
        skin->SetSharedMaterial(Material::WithColor(Color::FromHex("#E4572E")));
    }

    // tipBone: the index the tip's weights name (the bind poses fill the bones in between with
    // the root's).
    std::shared_ptr<Mesh> Strip(int tipBone = 1) {
        MeshBuilder b;
        // Five stacked blocks, so the strip has rings of vertices to bend at.
        for (int i = 0; i < 5; ++i)
            b.PushTransform({0, 0.2f + 0.4f * static_cast<float>(i), 0})
                .Box({0.4f, 0.4f, 0.4f})
                .PopTransform();
        std::shared_ptr<Mesh> m = b.Build();
        std::vector<BoneWeight> w;
        for (const Vector3& v : m->Vertices()) {
            BoneWeight bw;
            bw.bone[0] = 0;
            bw.bone[1] = tipBone;
            bw.weight[1] = v.y / 2.0f;
            bw.weight[0] = 1.0f - bw.weight[1];
            w.push_back(bw);
        }
        m->SetBoneWeights(w);
        // Bind poses: mesh space into each bone's space at rest.
        std::vector<Matrix4> bind(static_cast<size_t>(tipBone) + 1, root->WorldToLocalMatrix());
        bind.back() = tip->WorldToLocalMatrix();
        m->SetBindPoses(bind);
        return m;
    }

    float MaxY() {
        float y = -1e9f;
        for (const Vector3& v : skin->SkinnedVertices()) y = std::max(y, v.y);
        return y;
    }
    float MinY() {
        float y = 1e9f;
        for (const Vector3& v : skin->SkinnedVertices()) y = std::min(y, v.y);
        return y;
    }

    Transform* root = nullptr;
    Transform* tip = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedMeshTest, VerticesFollowTheirBones) {
    skin->UpdateSkin();
    EXPECT_NEAR(MinY(), 0.0f, 1e-5f);
    EXPECT_NEAR(MaxY(), 2.0f, 1e-5f);
    tip->SetLocalPosition({0, 2, 0});  // the tip bone rises by 1
    skin->UpdateSkin();
    EXPECT_NEAR(MinY(), 0.0f, 1e-5f) << "weight 0 on the tip";
    EXPECT_NEAR(MaxY(), 3.0f, 1e-5f) << "weight 1 on the tip";
    root->SetPosition({5, 0, 0});  // both bones move
    skin->UpdateSkin();
    for (const Vector3& v : skin->SkinnedVertices()) EXPECT_NEAR(v.x, 5.0f, 0.21f);
    EXPECT_NEAR(skin->WorldBounds().center.x, 5.0f, 1e-4f);

    // A bone that is gone leaves its share at the rest pose.
    root->SetPosition({0, 0, 0});
    Object::Destroy(&tip->gameObject());
    engine->Tick();
    skin->UpdateSkin();
    EXPECT_NEAR(MaxY(), 2.0f, 1e-5f);
}

TEST_F(SkinnedMeshTest, DrawsThePoseAndTakesANewMesh) {
    camera->transform().SetPosition({0, 1.5f, -6});
    camera->transform().LookAt({0, 1.5f, 0});
    Color bg = Color::FromHex("#9ED8F5");
    auto screenAt = [&](float y) {
        Vector3 s = camera->WorldToScreenPoint({0, y, 0});
        return Pixel(int(s.x), int(s.y));
    };
    renderer->RenderFrame();
    EXPECT_FALSE(ColorNear(screenAt(1.8f), bg));
    EXPECT_TRUE(ColorNear(screenAt(2.6f), bg));
    tip->SetLocalPosition({0, 2, 0});
    renderer->RenderFrame();
    EXPECT_FALSE(ColorNear(screenAt(2.6f), bg)) << "the drawn strip stretched with the bone";

    MeshBuilder b;
    b.PushTransform({0, 0.25f, 0}).Box({0.5f, 0.5f, 0.5f});
    std::shared_ptr<Mesh> small = b.Build();
    skin->SetSharedMesh(small);
    renderer->RenderFrame();
    skin->UpdateSkin();
    EXPECT_EQ(skin->SkinnedVertices().size(), small->Vertices().size());
    EXPECT_TRUE(ColorNear(screenAt(1.8f), bg)) << "without weights the new mesh is rigid";
    EXPECT_FALSE(ColorNear(screenAt(0.25f), bg));
}

// The frame as bytes, and how many pixels of two frames differ by more than a few levels.
std::vector<uint8_t> Frame(Renderer& renderer) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    renderer.ReadPixels(rgba, w, h);
    return rgba;
}

int PixelsApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int levels) {
    int apart = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int d = 0;
        for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
        if (d > levels) ++apart;
    }
    return apart;
}

// The vertex shader's skinning must draw what the CPU path draws: the lit strip, its shadow
// on the floor and its outline, in every pose; and its bounds must hold the skinned vertices.
TEST_F(SkinnedMeshTest, TheVertexShaderDrawsWhatTheCpuPathDraws) {
    renderer->Settings().shadows = true;
    MakeObject("Floor", BoxMesh({6.0f, 0.1f, 6.0f}), Material::WithColor(Color::FromHex("#F2E8CF")),
               {0, -0.05f, 1.0f});
    skin->gameObject().AddComponent<Outline>()->width = 3.0f;
    camera->transform().SetPosition({0, 1.5f, -6});
    camera->transform().LookAt({0, 1.2f, 0});
    struct Pose {
        const char* what;
        Vector3 rootPosition, rootEuler, tipEuler;
        bool dropTip;
    };
    const Pose poses[] = {
        {"at rest", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false},
        {"bent at the tip", {0, 0, 0}, {0, 0, 0}, {0, 0, 55}, false},
        {"moved, turned and bent", {0.6f, 0.1f, 0.5f}, {0, 35, -20}, {30, 0, 40}, false},
        {"the tip bone gone", {0.3f, 0, 0}, {0, 0, 15}, {0, 0, 0}, true},
    };
    std::vector<uint8_t> rest;
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.what);
        root->SetPosition(p.rootPosition);
        root->SetEulerAngles(p.rootEuler);
        if (tip && !p.dropTip) tip->SetLocalEulerAngles(p.tipEuler);
        if (p.dropTip && tip) {
            Object::Destroy(&tip->gameObject());
            engine->Tick();
            tip = nullptr;
        }
        skin->gpuSkinning = true;
        renderer->RenderFrame();
        ASSERT_TRUE(skin->SkinnedOnGpu());
        const std::vector<uint8_t> gpu = Frame(*renderer);
        const Bounds gpuBounds = skin->WorldBounds();
        skin->gpuSkinning = false;
        renderer->RenderFrame();
        ASSERT_FALSE(skin->SkinnedOnGpu());
        const std::vector<uint8_t> cpu = Frame(*renderer);
        EXPECT_LE(PixelsApart(gpu, cpu, 6), kWidth * kHeight / 200) << "more than 0.5% apart";
        if (rest.empty())
            rest = cpu;
        else
            EXPECT_GT(PixelsApart(rest, cpu, 6), 50) << "the pose shows";
        for (const Vector3& v : skin->SkinnedVertices())
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_GE(v[axis], gpuBounds.Min()[axis] - 1e-4f);
                EXPECT_LE(v[axis], gpuBounds.Max()[axis] + 1e-4f);
            }
    }
}

// Too many bones for the palette, or skinning switched to the CPU: the CPU path draws it.
TEST_F(SkinnedMeshTest, MeshesTheVertexShaderCannotSkinFallBackToTheCpu) {
    camera->transform().SetPosition({0, 1.5f, -6});
    camera->transform().LookAt({0, 1.5f, 0});
    const Color bg = Color::FromHex("#9ED8F5");
    struct Case {
        const char* what;
        int tipBone;
        bool gpuSkinning, onGpu;
    };
    const Case cases[] = {
        {"two bones", 1, true, true},
        {"as many bones as the palette skins", SkinnedMeshRenderer::kMaxGpuBones - 1, true, true},
        {"one bone too many", SkinnedMeshRenderer::kMaxGpuBones, true, false},
        {"switched to the CPU", 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Ref<Transform>> bones(static_cast<size_t>(c.tipBone) + 1, root);
        bones.back() = tip;
        skin->SetBones(bones);
        skin->SetSharedMesh(Strip(c.tipBone));
        skin->gpuSkinning = c.gpuSkinning;
        tip->SetLocalPosition({0, 2, 0});  // the strip stretches to 3 m
        renderer->RenderFrame();
        EXPECT_EQ(skin->SkinnedOnGpu(), c.onGpu);
        Vector3 s = camera->WorldToScreenPoint({0, 2.6f, 0});
        EXPECT_FALSE(ColorNear(Pixel(int(s.x), int(s.y)), bg)) << "drawn stretched";
        tip->SetLocalPosition({0, 1, 0});
    }
}

}  // namespace
