/*
 * Renders small scenes into a 160 by 160 headless window and judges them by single pixels and by
 * the draw statistics. A typical test sets up objects, materials or settings, draws a frame,
 * projects a world point with WorldToScreenPoint and reads the pixel there. Changes show only
 * after another RenderFrame. Lighting alters colours, so lit surfaces are judged mainly by which
 * channel leads or by brightness, while background, unlit and overlay colours are matched closely.
 * Shadows are off unless a test turns them on. The last test inspects collected draw items and
 * draws nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TestFolder.h"

namespace {

// The empty derived class gives these tests a suite of their own, and with it their own window.
class RendererTest : public RenderTest {};

const Color kBackground = Color::FromHex("#9ED8F5");
const int kCx = RenderTest::kWidth / 2;
const int kCy = RenderTest::kHeight / 2;

TEST_F(RendererTest, LitBoxOverBackground) {
    MeshRenderer* box =
        MakeObject("Box", BoxMesh(), Material::WithColor(Color::FromHex("#E4572E")), {0, 0, 0});
    box->transform().SetEulerAngles({25, 35, 0});
    Color center = DrawAndRead(kCx, kCy);
    EXPECT_TRUE(ColorNear(Pixel(1, 1), kBackground));
    EXPECT_TRUE(ColorNear(Pixel(kWidth - 2, kHeight - 2), kBackground));
    // Lit by the warm key: the red base shows, neither black nor blown out.
    EXPECT_GT(center.r, center.b + 0.2f);
    EXPECT_GT(Luma(center), 0.2f);
    EXPECT_LT(Luma(center), 0.95f);
    // The top face (towards the light) is brighter than a face turned away from it.
    Vector3 top = camera->WorldToScreenPoint(box->transform().TransformPoint({0, 0.5f, 0}));
    Vector3 side = camera->WorldToScreenPoint(box->transform().TransformPoint({0.5f, 0, 0}));
    // The box is turned, so a face centre, half a unit along its axis in the box's own space, goes
    // through TransformPoint before it is projected to a pixel.
    EXPECT_GT(Luma(Pixel(int(top.x), int(top.y))), Luma(Pixel(int(side.x), int(side.y))) + 0.05f);
    EXPECT_GE(renderer->Stats().sceneDrawCalls, 1);
    // A box has six faces of two triangles each; the background adds nothing to the count.
    EXPECT_EQ(renderer->Stats().sceneTriangles, 12);
}

TEST_F(RendererTest, InstanceChangeLeavesSharedMaterialAlone) {
    auto shared = Material::WithColor(Color::FromHex("#29335C"));
    MeshRenderer* a = MakeObject("A", BoxMesh(), shared, {-0.8f, 0, 0});
    MeshRenderer* b = MakeObject("B", BoxMesh(), shared, {0.8f, 0, 0});
    // Asking for material() gives this renderer its own copy, which is what keeps the colour
    // change away from the shared one.
    a->material()->SetColor(Color::FromHex("#E4572E"));
    renderer->RenderFrame();
    Vector3 pa = camera->WorldToScreenPoint(a->transform().Position());
    Vector3 pb = camera->WorldToScreenPoint(b->transform().Position());
    Color ca = Pixel(int(pa.x), int(pa.y)), cb = Pixel(int(pb.x), int(pb.y));
    EXPECT_GT(ca.r, ca.b + 0.2f) << "the instance shows its own colour";
    EXPECT_GT(cb.b, cb.r) << "the other renderer keeps the shared colour";
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Color::FromHex("#29335C"));
    // A second access returns the same instance, not a new copy.
    EXPECT_EQ(a->material(), a->material());
    // sharedMaterial edits reach every renderer still sharing it.
    b->sharedMaterial()->SetColor(Color::FromHex("#7BC950"));
    renderer->RenderFrame();
    Color cb2 = Pixel(int(pb.x), int(pb.y));
    EXPECT_GT(cb2.g, cb2.b);
    EXPECT_GT(Pixel(int(pa.x), int(pa.y)).r, 0.5f);
}

TEST_F(RendererTest, TexturePropertyShowsOnItsMaterialOnly) {
    // A 2x2 checker on an unlit quad: colours reach the screen unchanged.
    auto checker = Texture::Create(2, 2, Color::FromHex("#00FF00"));
    checker->SetPixel(0, 0, Color::FromHex("#FF0000"));
    checker->SetPixel(1, 1, Color::FromHex("#FF0000"));
    // Point filtering without mipmaps keeps the four texels from blending, so a sample must match
    // its texel's colour.
    checker->SetFilter(FilterMode::Point);
    checker->SetMipmaps(false);
    auto textured = Material::Create("Unlit");
    textured->SetTexture("_BaseMap", checker);
    auto plain = Material::Create("Unlit");
    plain->SetColor(Color::FromHex("#2040C0"));
    MeshBuilder quad;
    quad.PushTransform({}, {-90, 0, 0}).Plane({2, 2});
    MeshRenderer* q = MakeObject("Quad", quad.Build(), textured, {0, 0, 0});
    // Sits in front of the quad and reaches only about 12 pixels from the centre, while the quad
    // is sampled about 22 pixels out on each axis, so both materials can be read from one frame.
    MakeObject("Plain", BoxMesh({0.3f, 0.3f, 0.3f}), plain, {0, 0, -2});
    renderer->RenderFrame();
    // The quad faces the camera; u runs along +X (screen right), v along +Y (screen up).
    auto at = [&](float x, float y) {
        Vector3 s = camera->WorldToScreenPoint(q->transform().TransformPoint({x, y, 0}));
        return Pixel(int(s.x), int(s.y));
    };
    // The quad spans -1 to 1, so (-0.5, -0.5) is the middle of texel (0, 0), set to red, and (0.5,
    // -0.5) falls in texel (1, 0), left green.
    EXPECT_TRUE(ColorNear(at(-0.5f, -0.5f), Color::FromHex("#FF0000")));
    EXPECT_TRUE(ColorNear(at(0.5f, -0.5f), Color::FromHex("#00FF00")));
    EXPECT_TRUE(ColorNear(at(0.5f, 0.5f), Color::FromHex("#FF0000")));
    EXPECT_TRUE(ColorNear(at(-0.5f, 0.5f), Color::FromHex("#00FF00")));
    EXPECT_TRUE(ColorNear(Pixel(kCx, kCy), Color::FromHex("#2040C0")));
}

TEST_F(RendererTest, EmissionBrightensOnlyWithItsKeyword) {
    MeshRenderer* box =
        MakeObject("Box", BoxMesh(), Material::WithColor(Color::FromHex("#29335C")), {0, 0, 0});
    Color before = DrawAndRead(kCx, kCy);
    box->material()->SetColor("_EmissionColor", Color(0.5f, 0.5f, 0.5f, 1));
    Color withoutKeyword = DrawAndRead(kCx, kCy);
    box->material()->EnableKeyword("_EMISSION");
    Color glowing = DrawAndRead(kCx, kCy);
    EXPECT_TRUE(ColorNear(withoutKeyword, before));
    // Emission is added on top of the lit colour. The dark base keeps the sum below 1, where
    // clamping would hide part of the 0.5.
    EXPECT_NEAR(glowing.r - before.r, 0.5f, 0.03f);
    EXPECT_NEAR(glowing.b - before.b, 0.5f, 0.03f);
}

TEST_F(RendererTest, OutlineDrawsARingAroundTheObject) {
    auto grey = Material::WithColor(Color::FromHex("#808080"));
    MeshRenderer* box = MakeObject("Box", BoxMesh(), grey, {0, 0, 0});
    Outline* outline = box->gameObject().AddComponent<Outline>();
    outline->color = Color::Red();
    outline->width = 4.0f;
    renderer->RenderFrame();
    // Walk the middle row from the left: background, then about 4 red pixels, then the box.
    int firstRed = -1, firstBox = -1;
    // Ends at the first pixel that is not red once the band has begun, so the distance between the
    // two positions is the width of the left band alone.
    for (int x = 0; x < kCx; ++x) {
        Color c = Pixel(x, kCy);
        if (firstRed < 0 && ColorNear(c, Color::Red(), 0.05f)) firstRed = x;
        if (firstRed >= 0 && !ColorNear(c, Color::Red(), 0.05f)) {
            firstBox = x;
            break;
        }
    }
    ASSERT_GE(firstRed, 0) << "no outline pixels";
    EXPECT_NEAR(firstBox - firstRed, 4, 1);
    EXPECT_TRUE(ColorNear(Pixel(firstRed - 2, kCy), kBackground));
    EXPECT_FALSE(ColorNear(Pixel(kCx, kCy), Color::Red(), 0.2f)) << "the band stays outside";
    EXPECT_EQ(renderer->Stats().outlineDrawCalls, 2);

    // A wall in front hides the band in OutlineVisible mode; OutlineAll shows it through.
    MakeObject("Wall", BoxMesh({4, 4, 0.1f}), Material::WithColor(Color::White()), {0, 0, -2});
    // The wall fills the frame: at a depth of 2.95 its half width of 2 projects to about 149
    // pixels, more than the 80 from centre to edge. A red pixel can then only be the outline
    // showing through.
    auto countRed = [&] {
        renderer->RenderFrame();
        int n = 0;
        for (int x = 0; x < kWidth; ++x)
            if (ColorNear(Pixel(x, kCy), Color::Red(), 0.05f)) ++n;
        return n;
    };
    // Two bands of about 4 pixels, left and right, give 8; with one pixel of slack for each, at
    // least 6 remain.
    EXPECT_GE(countRed(), 6);
    outline->mode = OutlineMode::OutlineVisible;
    EXPECT_EQ(countRed(), 0);
}

TEST_F(RendererTest, RoomShaderPicksTheMapByFacing) {
    // Looking into a corner: floor below, a side wall on the left, the front wall ahead.
    camera->transform().SetPosition({0, 1.5f, -3});
    camera->transform().LookAt({-1, 0.5f, 2});
    camera->fieldOfView = 70.0f;
    auto room = Material::Create("Room");
    // With single-texel maps the texture coordinates do not matter, so the colour tells only which
    // map was chosen.
    room->SetTexture("_TopMap", Texture::Create(1, 1, Color::FromHex("#E04040")));
    room->SetTexture("_SideMap", Texture::Create(1, 1, Color::FromHex("#40C040")));
    room->SetTexture("_FrontMap", Texture::Create(1, 1, Color::FromHex("#4040E0")));
    // The box centres are offset by half their thickness, which puts the floor's top at y 0, the
    // left wall's inner face at x -2 and the front wall's at z 2, where the points probed below
    // lie. Popping keeps one offset from adding to the next.
    MeshBuilder b;
    b.PushTransform({0, -0.05f, 0}).Box({8, 0.1f, 8});
    b.PopTransform();
    b.PushTransform({-2.05f, 2, 0}).Box({0.1f, 4, 8});
    b.PopTransform();
    b.PushTransform({0, 2, 2.05f}).Box({8, 4, 0.1f});
    MakeObject("Room", b.Build(), room, {0, 0, 0});
    renderer->RenderFrame();
    auto at = [&](const Vector3& p) {
        Vector3 sp = camera->WorldToScreenPoint(p);
        return Pixel(int(sp.x), int(sp.y));
    };
    Color floor = at({-0.5f, 0, 0}), side = at({-2, 1.5f, 0.5f}), front = at({0.5f, 1.5f, 2});
    EXPECT_GT(floor.r, std::max(floor.g, floor.b) + 0.15f);
    EXPECT_GT(side.g, std::max(side.r, side.b) + 0.15f);
    EXPECT_GT(front.b, std::max(front.r, front.g) + 0.15f);
}

TEST_F(RendererTest, FogTintsFarObjects) {
    auto mat = Material::WithColor(Color::FromHex("#29335C"));
    MeshRenderer* nearBox = MakeObject("Near", BoxMesh({0.6f, 0.6f, 0.6f}), mat, {-0.6f, 0, 0});
    MeshRenderer* farBox = MakeObject("Far", BoxMesh({6, 6, 6}), mat, {6, 0, 45});
    auto read = [&](MeshRenderer* r) {
        Vector3 s = camera->WorldToScreenPoint(r->transform().Position());
        return Pixel(int(s.x), int(s.y));
    };
    renderer->RenderFrame();
    Color nearClear = read(nearBox), farClear = read(farBox);
    RenderSettingsData& look = renderer->Settings();
    look.fog = true;
    look.fogColor = Color::FromHex("#FF40FF");
    look.fogStart = 8.0f;
    look.fogEnd = 80.0f;
    renderer->RenderFrame();
    Color nearFog = read(nearBox), farFog = read(farBox);
    EXPECT_TRUE(ColorNear(nearFog, nearClear)) << "inside the start distance nothing changes";
    // The far box's front face is about 47 units away, so the fog takes (47 - 8) / (80 - 8), about
    // 0.54, of its colour. The fog's own red is 1, so full fog would break the limit of 0.95.
    EXPECT_GT(farFog.r, farClear.r + 0.25f);
    EXPECT_LT(farFog.r, 0.95f) << "linear fog is partial before its end distance";
    EXPECT_TRUE(ColorNear(RenderSettings::FogColor(), Color::FromHex("#FF40FF"), 0.0f));
}

TEST_F(RendererTest, ShadowsAreTintedNotBlack) {
    renderer->Settings().shadows = true;
    camera->transform().SetPosition({0, 6, -6});
    camera->transform().LookAt({0, 0, 0});
    GameObject* lightGo = GameObject::Create("Light");
    lightGo->transform().SetEulerAngles({90, 0, 0});  // straight down
    lightGo->AddComponent<Light>();
    MeshBuilder floor;
    floor.Plane({12, 12});
    MakeObject("Floor", floor.Build(), Material::WithColor(Color::FromHex("#F6E7D2")), {0, 0, 0});
    // The box floats so that it does not hide its own shadow from the camera: the sight line to
    // the origin is down at y 0.5 when it reaches the box, whose underside is at y 2.
    MakeObject("Box", BoxMesh({1, 1, 1}), Material::WithColor(Color::FromHex("#E4572E")),
               {0, 2.5f, 0});
    renderer->RenderFrame();
    Vector3 under = camera->WorldToScreenPoint({0, 0, 0});
    // The light falls straight down, so the shadow ends at x 0.5 and this point is well in the
    // open.
    Vector3 open = camera->WorldToScreenPoint({2.5f, 0, 0});
    Color shade = Pixel(int(under.x), int(under.y)), lit = Pixel(int(open.x), int(open.y));
    EXPECT_LT(Luma(shade), Luma(lit) - 0.1f) << "the box shadows the floor below it";
    EXPECT_GT(Luma(shade), 0.35f * Luma(lit)) << "shadows keep the ambient light";
    EXPECT_LT(lit.b, 0.97f) << "strong light on a light colour keeps its tint";
    // The warm key is gone in the shadow, the cool ambient stays: blue leads red there.
    EXPECT_GT(shade.b / shade.r, lit.b / lit.r);
    EXPECT_GT(renderer->Stats().shadowDrawCalls, 0);
}

TEST_F(RendererTest, ShadowMapDrawsOnlyCastersThatCanShow) {
    renderer->Settings().shadows = true;
    renderer->Settings().shadowDistance = 20.0f;
    camera->transform().SetPosition({0, 8, -8});
    camera->transform().LookAt({0, 0, 6});
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 100.0f;
    GameObject* lightGo = GameObject::Create("Light");
    lightGo->transform().SetEulerAngles({90, 0, 0});
    lightGo->AddComponent<Light>();
    MeshBuilder floor;
    floor.Plane({12, 60});
    MeshRenderer* shell =
        MakeObject("Floor", floor.Build(), Material::WithColor(Color::FromHex("#F6E7D2")), {});
    // Otherwise the floor's own triangles would enter the shadow count; it still receives shadows.
    shell->castShadows = false;
    auto red = Material::WithColor(Color::FromHex("#E4572E"));
    auto blue = Material::WithColor(Color::FromHex("#669BBC"));
    // Two casters of different materials, a crumb too small to cast and a box far beyond the
    // shadow distance (seen by the camera, out of shadow range).
    MakeObject("Box", BoxMesh({1, 1, 1}), red, {-1, 2.5f, 0});
    MakeObject("Crate", BoxMesh({0.8f, 0.8f, 0.8f}), blue, {1, 2.5f, 2});
    MakeObject("Crumb", BoxMesh({0.1f, 0.1f, 0.1f}), red, {0, 0.05f, -1});
    // About 35 units from the camera: past the shadow distance of 20 but inside the far plane of
    // 100, so it is drawn yet casts nothing.
    MakeObject("Far", BoxMesh({1, 1, 1}), blue, {0, 0.5f, 26});
    renderer->RenderFrame();
    const FrameStats& s = renderer->Stats();
    EXPECT_EQ(s.visibleItems, 5) << "the camera sees all five";
    // Box and Crate have 12 triangles each; the floor, the crumb and the far box add none.
    EXPECT_EQ(s.shadowTriangles, 24) << "only the two boxes in range cast";
    EXPECT_EQ(s.shadowDrawCalls, 1) << "depth needs no material: one merged buffer";

    Vector3 under = camera->WorldToScreenPoint({-1, 0, 0});
    Vector3 open = camera->WorldToScreenPoint({-2.5f, 0, 0});
    EXPECT_LT(Luma(Pixel(int(under.x), int(under.y))), Luma(Pixel(int(open.x), int(open.y))) - 0.1f)
        << "the box still shadows the floor";

    renderer->SetBatching(false);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Stats().shadowTriangles, 24);
    EXPECT_EQ(renderer->Stats().shadowDrawCalls, 2) << "unbatched: one draw per caster";
}

TEST_F(RendererTest, ParticlesBlendOverTheScene) {
    camera->backgroundColor = Color::FromHex("#202020");
    auto make = [](const char* name, BlendMode blend) {
        GameObject* go = GameObject::Create(name);
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startSpeed = {0, 0};
        ps->startSize = {1.5f, 1.5f};
        // Radius zero puts the particle at the object's origin, which projects to the centre of
        // the image.
        ps->shapeRadius = 0.0f;
        ps->startColor = ps->startColor2 = Color(1.0f, 0.8f, 0.4f, 0.2f);
        ps->blend = blend;
        ps->Emit(1);
        return ps;
    };
    make("Sparks", BlendMode::Additive);
    ParticleSystem* more = make("MoreSparks", BlendMode::Additive);
    // Two additive puffs, each adding colour x alpha at their solid centre.
    Color lit = DrawAndRead(kCx, kCy);
    float bg = 0x20 / 255.0f;
    // The background is 32 / 255, about 0.125. Red gains 1.0 x 0.2 twice and reaches 0.525; blue
    // gains 0.4 x 0.2 twice and reaches about 0.285.
    EXPECT_NEAR(lit.r, bg + 2 * 0.2f, 0.02f);
    EXPECT_NEAR(lit.b, bg + 2 * 0.2f * 0.4f, 0.02f);
    EXPECT_TRUE(ColorNear(Pixel(2, 2), Color::FromHex("#202020")));
    EXPECT_EQ(renderer->Stats().particles, 2);
    EXPECT_EQ(renderer->Stats().particleDrawCalls, 1) << "alike systems share a draw call";
    // A draw call has one blend state, so systems with different modes can no longer be merged.
    more->blend = BlendMode::AlphaBlend;
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Stats().particleDrawCalls, 2);
}

TEST_F(RendererTest, BrokenMeshesAndHiddenLayersAreSkipped) {
    auto bad = Mesh::Create();
    bad->SetAssetName("Bad");
    bad->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bad->SetIndices({0, 1, 9});
    LogCapture log;
    MakeObject("Bad", bad, Material::WithColor(Color::Red()), {0, 0, 0});
    MeshRenderer* hidden =
        MakeObject("Hidden", BoxMesh(), Material::WithColor(Color::Red()), {0, 0, 0});
    hidden->gameObject().SetLayer(5);
    camera->cullingMask = ~(1u << 5);
    renderer->RenderFrame();
    // A second frame shows that the broken mesh is reported once, not once per frame.
    renderer->RenderFrame();
    EXPECT_TRUE(ColorNear(Pixel(kCx, kCy), kBackground));
    EXPECT_EQ(log.Count("Mesh Bad: index 9 is out of range"), 1);
    camera->cullingMask = ~0u;
    EXPECT_FALSE(ColorNear(DrawAndRead(kCx, kCy), kBackground));
}

TEST_F(RendererTest, OverlaysDrawInOrderWithPixelCoordinates) {
    int red =
        renderer->AddOverlay(10, [](Draw2D& d) { d.Quad(Rect(10, 20, 30, 40), Color::Red()); });
    // Covers x 30 to 60 against 10 to 40 for the red quad, so x 35 lies in both and shows which
    // was drawn last.
    renderer->AddOverlay(20, [](Draw2D& d) { d.Quad(Rect(30, 20, 30, 40), Color::Green()); });
    renderer->RenderFrame();
    EXPECT_TRUE(ColorNear(Pixel(15, 25), Color::Red()));
    EXPECT_TRUE(ColorNear(Pixel(35, 25), Color::Green())) << "the later order draws on top";
    EXPECT_TRUE(ColorNear(Pixel(15, 65), kBackground)) << "the origin is the bottom-left corner";
    EXPECT_EQ(renderer->Stats().overlayDrawCalls, 1) << "untextured quads share a draw call";
    renderer->RemoveOverlay(red);
    renderer->RenderFrame();
    EXPECT_TRUE(ColorNear(Pixel(15, 25), kBackground));
}

TEST_F(RendererTest, CameraRendersIntoATextureTheOverlayShows) {
    auto target = RenderTexture::Create(32, 32);
    GameObject* go = GameObject::Create("Preview");
    Camera* preview = go->AddComponent<Camera>();
    preview->backgroundColor = Color::FromHex("#7BC950");
    preview->targetTexture = target;
    preview->depth = -1;
    // The callback holds target by reference, so frames that run it may only be drawn while this
    // test's local is alive.
    renderer->AddOverlay(
        0, [&](Draw2D& d) { d.Quad(Rect(0, 0, 40, 40), Color::White(), target.get()); });
    renderer->RenderFrame();
    // The scene has no objects, so the texture holds only the preview's background, stretched from
    // 32 to 40 pixels.
    EXPECT_TRUE(ColorNear(Pixel(20, 20), Color::FromHex("#7BC950")));
    EXPECT_TRUE(ColorNear(Pixel(80, 80), kBackground));
    // Only the fixture's camera carries the MainCamera tag, so adding a second camera does not
    // replace it.
    EXPECT_EQ(Camera::Main(), camera);
    EXPECT_EQ(renderer->Stats().cameras, 2);
}

TEST_F(RendererTest, ScreenshotWritesTheFrameAsPng) {
    MakeObject("Box", BoxMesh(), Material::WithColor(Color::FromHex("#F3A712")), {0, 0, 0});
    renderer->RenderFrame();
    TestFolder folder("render-shot");
    std::string path = (folder / "shot.png").string();
    ASSERT_TRUE(renderer->Screenshot(path));
    std::shared_ptr<Texture> back = Texture::Load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), kWidth);
    EXPECT_EQ(back->Height(), kHeight);
    // PNG is lossless, so a loaded pixel may differ from the frame by one byte step at most.
    for (auto [x, y] : {std::pair{kCx, kCy}, {3, 3}, {kWidth - 4, kHeight / 3}})
        EXPECT_TRUE(ColorNear(back->GetPixel(x, y), Pixel(x, y), 1.0f / 255)) << x << "," << y;

    LogCapture log;
    // Ordinary files cannot be created under /proc, so the write fails whatever the user's rights,
    // and the call has to return false and log a message.
    EXPECT_FALSE(renderer->Screenshot("/proc/no-such-dir/shot.png"));
    EXPECT_TRUE(log.Contains("cannot write"));
}

}  // namespace

namespace {

TEST_F(RendererTest, RenderersHandOutOneItemPerDrawableSubMesh) {
    // Three sub-meshes, the middle one empty, and two materials: the third sub-mesh takes the
    // last material.
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh->SetSubMeshes({{0, 1, 2}, {}, {1, 3, 2}});
    auto first = Material::WithColor(Color::Red());
    auto second = Material::WithColor(Color::Blue());
    MeshRenderer* r = MakeObject("Parts", mesh, first, {1, 2, 3});
    r->SetSharedMaterials({first, second});
    std::vector<DrawItem> items;
    r->CollectDrawItems(items);
    ASSERT_EQ(items.size(), 2u);
    // Items keep the mesh's own sub-mesh numbers, so the skipped empty one leaves a gap: 0, then
    // 2.
    EXPECT_EQ(items[0].subMesh, 0);
    EXPECT_EQ(items[0].material, first.get());
    EXPECT_EQ(items[1].subMesh, 2);
    EXPECT_EQ(items[1].material, second.get());
    for (const DrawItem& it : items) {
        EXPECT_EQ(it.owner, r);
        EXPECT_FALSE(it.skinned);
        // Transforming the origin yields the translation of the model matrix, which must equal the
        // object's position.
        EXPECT_EQ(it.model.MultiplyPoint3x4({}), Vector3(1, 2, 3));
        EXPECT_EQ(it.worldBounds.center, r->WorldBounds().center);
    }
    // The null entry belongs to sub-mesh 0; sub-mesh 2 still takes the last material, so it alone
    // remains.
    r->SetSharedMaterials({nullptr, second});
    items.clear();
    r->CollectDrawItems(items);
    ASSERT_EQ(items.size(), 1u) << "a sub-mesh without a material is not drawn";
    EXPECT_EQ(items[0].subMesh, 2);
}

}  // namespace
