#include <gtest/gtest.h>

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

    std::shared_ptr<Mesh> Strip() {
        MeshBuilder b;
        b.PushTransform({0, 1, 0}).Box({0.4f, 2.0f, 0.4f});
        std::shared_ptr<Mesh> m = b.Build();
        std::vector<BoneWeight> w;
        for (const Vector3& v : m->Vertices()) {
            BoneWeight bw;
            bw.bone[0] = 0;
            bw.bone[1] = 1;
            bw.weight[1] = v.y / 2.0f;
            bw.weight[0] = 1.0f - bw.weight[1];
            w.push_back(bw);
        }
        m->SetBoneWeights(w);
        // Bind poses: mesh space into each bone's space at rest.
        m->SetBindPoses({root->WorldToLocalMatrix(), tip->WorldToLocalMatrix()});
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
    EXPECT_EQ(skin->SkinnedVertices().size(), small->Vertices().size());
    EXPECT_TRUE(ColorNear(screenAt(1.8f), bg)) << "without weights the new mesh is rigid";
    EXPECT_FALSE(ColorNear(screenAt(0.25f), bg));
}

}  // namespace
