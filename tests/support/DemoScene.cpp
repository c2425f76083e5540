/*
 * Builds a furnished room from meshes and textures made in code, drops shapes into it and saves
 * chosen frames as PNG files. RenderDemo drives the whole run: it makes a window and an engine
 * where none is current, seeds the random numbers, places the room, camera and props through the
 * DemoScene builders, and then ticks the engine frame by frame. The falling shapes move themselves
 * in their own Update during those ticks. The two room textures are built once and shared by later
 * calls, while meshes and materials are made anew on each call.
 */
#include "tests/support/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {

// Drops its object onto the floor with a bounce; each landing flashes and throws dust.
// Stands in for physics in the demo.
class DemoFaller : public Component {
    RUBBLE_COMPONENT(DemoFaller)

public:
    Vector3 velocity;
    // Euler angles turned per second; halved at each touch of the floor.
    Vector3 spin;
    // Height of the object's centre when it rests on the floor at y = 0. It has to match the mesh,
    // or the object sinks or hovers.
    float halfHeight = 0.25f;
    // Seconds to hang still before the fall starts.
    float delay = 0.0f;
    // Glow strength, set to 1 by Land and faded to 0 by Update.
    float flash = 0.0f;

protected:
    void Update() override {
        float dt = Time::deltaTime();
        // No speed builds up while waiting. The frame that uses up the delay returns as well, so
        // the fall starts one frame later.
        if (delay > 0.0f) {
            delay -= dt;
            return;
        }
        Transform& t = transform();
        velocity.y -= 9.81f * dt;
        Vector3 p = t.Position() + velocity * dt;
        // The object is put back on the floor before the bounce, so it can't sink further each
        // frame. A landing at -4 leaves at 1.4 upwards and keeps 60% of its sideways speed. Land
        // runs only for impacts faster than 1, and before the speed is turned round: a resting
        // object still gains about 0.16 per frame at 60 frames a second and touches the floor
        // again and again, which would otherwise throw dust each time.
        if (p.y < halfHeight) {
            p.y = halfHeight;
            if (velocity.y < -1.0f) Land(p);
            velocity.y = -velocity.y * 0.35f;
            velocity.x *= 0.6f;
            velocity.z *= 0.6f;
            spin = spin * 0.5f;
        }
        t.SetPosition(p);
        t.SetRotation(Quaternion::Euler(spin * dt) * t.Rotation());
        // The glow fades in a quarter of a second. Land has already run in this same Update, so at
        // 1/60 s the first value shown is about 0.93, halved to 0.47 in the colour.
        if (flash > 0.0f) {
            flash = std::max(0.0f, flash - dt * 4.0f);
            if (auto* r = gameObject().GetComponent<MeshRenderer>())
                r->material()->SetColor("_EmissionColor", Color(flash, flash, flash, 1.0f) * 0.5f);
        }
    }

private:
    void Land(const Vector3& p) {
        flash = 1.0f;
        // The keyword stays on after the flash; Update fades the colour to black instead of
        // switching it off.
        if (auto* r = gameObject().GetComponent<MeshRenderer>())
            r->material()->EnableKeyword("_EMISSION");
        GameObject* fx = GameObject::Create("Dust");
        // The dust starts just above the floor under the object, not at the object's centre.
        fx->transform().SetPosition({p.x, 0.05f, p.z});
        ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
        // The emitter is started by hand with Play, once its shape, sizes and burst are all filled
        // in.
        ps->playOnAwake = false;
        ps->shape = ParticleShape::Hemisphere;
        ps->shapeRadius = 0.2f;
        ps->startSpeed = {0.6f, 1.6f};
        ps->startLifetime = {0.5f, 0.9f};
        ps->startSize = {0.12f, 0.26f};
        ps->gravityModifier = 0.15f;
        ps->drag = 1.5f;
        ps->startColor = Color::FromHex("#FFF6E8");
        ps->startColor2 = Color::FromHex("#E8D8C0");
        ps->sizeOverLifetime = ParticleCurve::Linear(0.6f, 1.4f);
        ps->colorOverLifetime = ParticleGradient::Linear(Color(1, 1, 1, 0.85f), Color(1, 1, 1, 0));
        ps->bursts = {{0.0f, 14, 20}};
        ps->Play();
        // As a child of the dust object, the sparks take their place from it and need no position
        // of their own.
        GameObject* sparks = GameObject::Create("Sparks", &fx->transform());
        ParticleSystem* sp = sparks->AddComponent<ParticleSystem>();
        sp->playOnAwake = false;
        sp->shape = ParticleShape::Cone;
        sp->shapeAngle = 50.0f;
        sp->startSpeed = {2.0f, 4.0f};
        sp->startLifetime = {0.25f, 0.5f};
        sp->startSize = {0.05f, 0.1f};
        sp->gravityModifier = 1.0f;
        sp->blend = BlendMode::Additive;
        sp->startColor = Color::FromHex("#FFD27A");
        sp->startColor2 = Color::FromHex("#FF9F43");
        sp->colorOverLifetime = ParticleGradient::Linear(Color::White(), Color(1, 1, 1, 0));
        sp->bursts = {{0.0f, 8, 12}};
        sp->Play();
    }
};

RUBBLE_REGISTER_COMPONENT(DemoFaller, Component, [](TypeInfo&) {})

float Hash(int x, int y) {
    // Turns a pair of integers into a repeatable value from 0 to 1, both ends included, so the
    // textures come out the same on each run and use up no numbers from Random. The sums are done
    // unsigned because they overflow on purpose; signed overflow would be undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Returns the renderer so that the caller can still adjust it, as BuildRoom does to turn off
// shadows.
MeshRenderer* AddRenderer(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
    MeshRenderer* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(m));
    return r;
}

}  // namespace

Color DemoScene::Wall() {
    return Color::FromHex("#F6E7D2");
}

Color DemoScene::Floor() {
    return Color::FromHex("#B5835A");
}

Color DemoScene::Accent(int index) {
    static const char* kAccents[] = {"#E4572E", "#29335C", "#F3A712", "#669BBC"};
    // The double remainder keeps negative indexes in range: -1 % 4 is -1 in C++, plus 4 gives 3,
    // the last colour.
    return Color::FromHex(kAccents[((index % 4) + 4) % 4]);
}

std::shared_ptr<Texture> DemoScene::FloorTexture() {
    // The lambda runs on the first call only. Later calls share the same texture, so changing it
    // changes it for all its users.
    static std::shared_ptr<Texture> tex = [] {
        const int n = 256, plank = 32;
        auto t = Texture::Create(n, n, Floor());
        for (int y = 0; y < n; ++y) {
            int row = y / plank;
            // Planks of staggered lengths, each a slightly different tone.
            int offset = static_cast<int>(Hash(row, 7) * n);
            for (int x = 0; x < n; ++x) {
                // Shifts the row sideways and wraps it, so joints don't line up from row to row.
                // With an offset of 100, x = 28 gives xs = 128, where the second board starts. The
                // wrap from 255 to 0 falls on a joint too, so the texture repeats without a
                // visible break.
                int xs = (x + offset) % n;
                int board = xs / 128;
                float tone = 0.92f + 0.14f * Hash(row, board);
                float grain = 0.97f + 0.05f * std::sin((xs * 0.11f) + Hash(row, board) * 6.0f) *
                                          std::sin(y * 0.7f + board);
                // Darkens the first pixel line of each plank row and the first column of each
                // board to 72%, which draws the gaps.
                float seam = (y % plank == 0 || xs % 128 == 0) ? 0.72f : 1.0f;
                Color c = Floor() * (tone * grain * seam);
                // The shading factors are meant for the colour only, so alpha is set back to
                // opaque.
                c.a = 1.0f;
                t->SetPixel(x, y, c);
            }
        }
        t->SetAssetName("DemoFloor");
        t->SetFilter(FilterMode::Trilinear);
        return t;
    }();
    return tex;
}

std::shared_ptr<Texture> DemoScene::WallTexture() {
    static std::shared_ptr<Texture> tex = [] {
        const int n = 128;
        auto t = Texture::Create(n, n, Wall());
        Color stripe = Color::FromHex("#F0DCC2");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The stripe repeats every 32 pixels, four times across the texture, so it tiles
                // evenly. Squaring s narrows the stripe: the blend is 0.8 at x = 0, 0.2 at x = 8
                // and 0 at x = 16.
                float s = 0.5f + 0.5f * std::cos(x * 2.0f * Mathf::PI / 32.0f);
                t->SetPixel(x, y, Color::Lerp(Wall(), stripe, s * s * 0.8f));
            }
        t->SetAssetName("DemoWall");
        t->SetFilter(FilterMode::Trilinear);
        return t;
    }();
    return tex;
}

// The room is centred on x = 0, with the floor's surface at y = 0 and the back wall's inner face
// at z = depth. The front is left open, since the camera stands there at a negative z. The shell,
// trim and rug are all children of the returned root, so moving it moves the whole room.
GameObject* DemoScene::BuildRoom(float width, float depth, float height) {
    GameObject* root = GameObject::Create("Room");
    auto roomMat = Material::Create("Room");
    roomMat->SetTexture("_TopMap", FloorTexture());
    roomMat->SetTexture("_SideMap", WallTexture());
    roomMat->SetTexture("_FrontMap", WallTexture());
    roomMat->SetFloat("_MapScale", 0.45f);

    // Each slab is pushed outwards by half its thickness t, so the inner faces keep the exact room
    // size. With a width of 5, hw is 2.5 and a side wall spans 2.5 to 2.7.
    float hw = width * 0.5f, t = 0.2f;
    MeshBuilder shell;
    // Floor slab and walls as thick boxes, so the room reads solid at its edges.
    shell.PushTransform({0, -t * 0.5f, depth * 0.5f}).Box({width + 2 * t, t, depth + 2 * t});
    // Each part pops its transform so that the next one starts from the room's origin again; a
    // forgotten pop would shift all the parts after it.
    shell.PopTransform();
    shell.PushTransform({0, height * 0.5f, depth + t * 0.5f}).Box({width + 2 * t, height, t});
    shell.PopTransform();
    for (float side : {-1.0f, 1.0f}) {
        shell.PushTransform({side * (hw + t * 0.5f), height * 0.5f, depth * 0.5f})
            .Box({t, height, depth + 2 * t});
        shell.PopTransform();
    }
    GameObject* walls = GameObject::Create("Shell", &root->transform());
    // The room is open at the top; walls casting onto each other would only add dark wedges.
    AddRenderer(walls, shell.Build(), roomMat)->castShadows = false;

    // Skirting boards and a window in the back wall, in warm white and sky blue.
    MeshBuilder trim;
    trim.SetColor(Color::FromHex("#FFFDF8"));
    // The board is 0.05 thick but centred only 0.02 off the wall, so its back sinks 0.005 into the
    // wall and leaves no gap. The side boards do the same.
    trim.PushTransform({0, 0.06f, depth - 0.02f}).ChamferBox({width, 0.12f, 0.05f}, 0.015f);
    trim.PopTransform();
    for (float side : {-1.0f, 1.0f}) {
        trim.PushTransform({side * (hw - 0.02f), 0.06f, depth * 0.5f})
            .ChamferBox({0.05f, 0.12f, depth}, 0.015f);
        trim.PopTransform();
    }
    float wy = 1.9f;
    // The window is built in layers that step into the room: the frame's front is 0.06 from the
    // wall, the pane's 0.07 and the bars' 0.095. No two fronts share a plane, which would flicker.
    trim.PushTransform({0.9f, wy, depth - 0.03f}).ChamferBox({1.5f, 1.2f, 0.06f}, 0.03f);
    trim.PopTransform();
    trim.SetColor(Color::FromHex("#BFE6FA"));
    trim.PushTransform({0.9f, wy, depth - 0.06f}).Box({1.3f, 1.0f, 0.02f});
    trim.PopTransform();
    trim.SetColor(Color::FromHex("#FFFDF8"));
    trim.PushTransform({0.9f, wy, depth - 0.08f}).Box({0.05f, 1.0f, 0.03f});
    trim.PopTransform();
    trim.PushTransform({0.9f, wy, depth - 0.08f}).Box({1.3f, 0.05f, 0.03f});
    trim.PopTransform();
    GameObject* trimGo = GameObject::Create("Trim", &root->transform());
    AddRenderer(trimGo, trim.Build(), PropMaterial());

    // A rug under the middle of the room.
    MeshBuilder rug;
    // The first transform is deliberately still in force for the second box, whose position is
    // relative to it. The inner panel's top thus ends at 0.023, just above the border's 0.02, and
    // stays visible.
    rug.SetColor(Accent(3))
        .PushTransform({0, 0.01f, depth * 0.58f})
        .ChamferBox({width * 0.5f, 0.02f, depth * 0.32f}, 0.01f);
    rug.SetColor(Color::FromHex("#86B3CF"))
        .PushTransform({0, 0.003f, 0})
        .ChamferBox({width * 0.4f, 0.02f, depth * 0.24f}, 0.01f);
    GameObject* rugGo = GameObject::Create("Rug", &root->transform());
    AddRenderer(rugGo, rug.Build(), PropMaterial());
    return root;
}

GameObject* DemoScene::BuildCameraAndLight(float depth) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // A little above eye height at the throwing spot, looking slightly down into the room.
    cam->transform().SetPosition({0.0f, 2.0f, -1.6f});
    // The position has to be set first, because the view direction is worked out from it. For a
    // depth of 6.5 the target is at z = 4.55, a downward tilt of about 9 degrees.
    cam->transform().LookAt({0.0f, 1.0f, depth * 0.7f});
    Camera* c = cam->AddComponent<Camera>();
    c->fieldOfView = 60.0f;
    c->backgroundColor = Color::FromHex("#9ED8F5");
    c->farClipPlane = 60.0f;
    GameObject* light = GameObject::Create("Key Light");
    light->transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    light->AddComponent<Light>();
    return cam;
}

// A kind outside 0 to 7 is folded back into that range, so -1 gives 7, the crate in the default
// case. Props stand with their base at about y = 0, so placing one takes only the height of the
// surface under it. Backs point to +z and fronts to -z, which faces the camera when the yaw is 0.
// Colours are stored in the mesh, which lets props of different colours share one material.
std::shared_ptr<Mesh> DemoScene::PropMesh(int kind) {
    MeshBuilder b;
    Color wood = Color::FromHex("#A8703F");
    Color dark = Color::FromHex("#3B3B46");
    switch (((kind % 8) + 8) % 8) {
        case 0: {  // sofa: seat, back, arms, cushions
            b.SetColor(Accent(1));
            b.PushTransform({0, 0.25f, 0}).ChamferBox({1.8f, 0.4f, 0.8f}, 0.08f, 2);
            b.PopTransform();
            b.PushTransform({0, 0.6f, 0.3f}).ChamferBox({1.8f, 0.7f, 0.22f}, 0.08f, 2);
            b.PopTransform();
            for (float s : {-1.0f, 1.0f}) {
                b.PushTransform({s * 0.85f, 0.42f, 0}).ChamferBox({0.22f, 0.5f, 0.8f}, 0.08f, 2);
                b.PopTransform();
            }
            b.SetColor(Accent(3));
            for (float s : {-1.0f, 1.0f}) {
                b.PushTransform({s * 0.37f, 0.5f, -0.05f})
                    .ChamferBox({0.72f, 0.14f, 0.62f}, 0.06f, 2);
                b.PopTransform();
            }
            b.SetColor(dark);
            for (float sx : {-0.8f, 0.8f})
                for (float sz : {-0.3f, 0.3f}) {
                    b.PushTransform({sx, 0.03f, sz}).Cylinder(0.04f, 0.06f, 8);
                    b.PopTransform();
                }
            break;
        }
        case 1: {  // coffee table
            b.SetColor(wood);
            b.PushTransform({0, 0.42f, 0}).ChamferBox({1.1f, 0.07f, 0.6f}, 0.025f);
            b.PopTransform();
            for (float sx : {-0.47f, 0.47f})
                for (float sz : {-0.23f, 0.23f}) {
                    // The legs reach up to 0.4 while the top starts at 0.385, so they run into it
                    // and no gap shows.
                    b.PushTransform({sx, 0.2f, sz}).TaperedCylinder(0.025f, 0.035f, 0.4f, 8);
                    b.PopTransform();
                }
            break;
        }
        case 2: {  // vase with a neck
            b.SetColor(Accent(0));
            // The profile is a list of radius and height pairs from the bottom up. It starts and
            // ends at radius 0, which closes the vase at both ends.
            b.Lathe({{0, 0},
                     {0.1f, 0},
                     {0.16f, 0.1f},
                     {0.17f, 0.2f},
                     {0.12f, 0.32f},
                     {0.06f, 0.38f},
                     {0.06f, 0.46f},
                     {0.09f, 0.5f},
                     {0.0f, 0.5f}},
                    14, true);
            break;
        }
        case 3: {  // TV on a stand
            b.SetColor(dark);
            b.PushTransform({0, 0.62f, 0}).ChamferBox({1.1f, 0.66f, 0.08f}, 0.03f);
            b.PopTransform();
            b.SetColor(Color::FromHex("#1D2433"));
            // The screen's front lies 0.01 ahead of the case, on the -z side that faces the
            // camera.
            b.PushTransform({0, 0.62f, -0.045f}).Box({1.0f, 0.57f, 0.01f});
            b.PopTransform();
            b.SetColor(dark);
            b.PushTransform({0, 0.18f, 0}).Cylinder(0.04f, 0.26f, 8);
            b.PopTransform();
            b.PushTransform({0, 0.02f, 0}).Cylinder(0.22f, 0.04f, 16, 0.01f);
            b.PopTransform();
            break;
        }
        case 4: {  // chair: legs, seat, back
            b.SetColor(Accent(2));
            b.PushTransform({0, 0.45f, 0}).ChamferBox({0.48f, 0.07f, 0.48f}, 0.025f);
            b.PopTransform();
            b.PushTransform({0, 0.78f, 0.21f}).ChamferBox({0.48f, 0.5f, 0.06f}, 0.025f);
            b.PopTransform();
            b.SetColor(wood);
            for (float sx : {-0.2f, 0.2f})
                for (float sz : {-0.2f, 0.2f}) {
                    b.PushTransform({sx, 0.21f, sz}).Cylinder(0.025f, 0.42f, 8);
                    b.PopTransform();
                }
            break;
        }
        case 5: {  // floor lamp
            b.SetColor(dark);
            b.PushTransform({0, 0.02f, 0}).Cylinder(0.18f, 0.04f, 16, 0.01f);
            b.PopTransform();
            b.PushTransform({0, 0.7f, 0}).Cylinder(0.02f, 1.3f, 8);
            b.PopTransform();
            b.SetColor(Color::FromHex("#FFE7B0"));
            b.PushTransform({0, 1.42f, 0}).TaperedCylinder(0.24f, 0.15f, 0.3f, 16);
            b.PopTransform();
            break;
        }
        case 6: {  // shelf with books
            b.SetColor(wood);
            for (float y : {0.02f, 0.45f, 0.88f}) {
                b.PushTransform({0, y, 0}).ChamferBox({0.9f, 0.04f, 0.3f}, 0.012f);
                b.PopTransform();
            }
            for (float s : {-1.0f, 1.0f}) {
                b.PushTransform({s * 0.43f, 0.45f, 0}).ChamferBox({0.04f, 0.92f, 0.3f}, 0.012f);
                b.PopTransform();
            }
            // Even books go on the lower shelf and odd ones on the middle shelf, while the lean
            // cycles through -6, 0 and 6 degrees. Book 5, for example, stands at x = 0.15, y =
            // 0.63 and leans by 6.
            for (int i = 0; i < 6; ++i) {
                b.SetColor(Accent(i));
                b.PushTransform({-0.3f + i * 0.09f, 0.2f + (i % 2) * 0.43f, 0},
                                {0, 0, (i % 3 - 1) * 6.0f})
                    .ChamferBox({0.07f, 0.3f, 0.22f}, 0.01f);
                b.PopTransform();
            }
            break;
        }
        default: {  // crate
            b.SetColor(wood);
            b.PushTransform({0, 0.25f, 0}).ChamferBox({0.5f, 0.5f, 0.5f}, 0.03f);
            b.PopTransform();
            b.SetColor(Color::FromHex("#8A5A31"));
            for (float s : {-1.0f, 1.0f}) {
                // The diagonal slats are half sunk into the crate's front and back faces at 0.25.
                // Turned by 45 degrees, a 0.6 slat spans about 0.42 plus its own width, so it
                // stays inside the 0.5 face.
                b.PushTransform({0, 0.25f, s * 0.255f}, {0, 0, 45}).Box({0.6f, 0.05f, 0.02f});
                b.PopTransform();
            }
            break;
        }
    }
    auto mesh = b.Build();
    mesh->SetAssetName("DemoProp" + std::to_string(kind % 8));
    return mesh;
}

std::shared_ptr<Mesh> DemoScene::PieceMesh(int kind) {
    MeshBuilder b;
    b.SetColor(Accent(kind));
    float s = 0.08f + 0.02f * (kind % 3);
    // Even kinds are small blocks and odd ones flat shards. Kind 4 has s = 0.10 and gives a block
    // of 0.16 by 0.10 by 0.12, raised by half its height to rest on y = 0.
    if (kind % 2 == 0) {
        b.PushTransform({0, s * 0.5f, 0}).ChamferBox({s * 1.6f, s, s * 1.2f}, s * 0.15f);
    } else {
        b.PushTransform({0, 0.02f, 0}, {90, 0, 0});
        b.Prism({{0, 0}, {s * 1.8f, 0.0f}, {s * 1.2f, s * 1.1f}, {s * 0.2f, s * 0.8f}}, 0.04f);
    }
    auto mesh = b.Build();
    mesh->SetAssetName("DemoPiece" + std::to_string(kind));
    return mesh;
}

std::shared_ptr<Material> DemoScene::PropMaterial() {
    // White leaves the colours to the meshes. Each call makes a new material, so objects that
    // should share one must be handed the same pointer.
    auto m = Material::WithColor(Color::White());
    m->SetAssetName("DemoProps");
    return m;
}

RenderDemoResult RenderDemo(const RenderDemoConfig& config) {
    RenderDemoResult result;
    // Declared before the engine's pointer so that it is destroyed after it: the renderer still
    // has its GL context while the engine shuts down. A window that already exists is used as it
    // is, and config.width and config.height are then ignored.
    std::unique_ptr<Window> ownWindow;
    if (!Window::Current()) {
        WindowConfig wc;
        wc.width = config.width;
        wc.height = config.height;
        wc.headless = true;
        wc.samples = 4;
        ownWindow = std::make_unique<Window>(wc);
    }
    // A window can exist without being open, so both are checked before anything touches the
    // renderer.
    if (!Window::Current() || !Window::Current()->IsOpen()) {
        Log::Error("RenderDemo: no OpenGL ES context; nothing drawn");
        return result;
    }
    std::unique_ptr<Engine> ownEngine;
    // An engine that is already running is borrowed, and the objects and fog settings added below
    // stay in it after the return.
    if (!Engine::HasCurrent()) {
        EngineConfig ec;
        ec.fixedFrameTime = 1.0f / 60.0f;
        ec.seed = config.seed;
        ec.headless = true;
        ownEngine = std::make_unique<Engine>(ec);
    }
    // Seeds again even for a borrowed engine, so the same seed gives the same turns, speeds and
    // spins.
    Random::InitState(config.seed);
    Renderer& renderer = Engine::Current().Module<Renderer>();
    RenderSettingsData& look = renderer.Settings();
    look.fog = true;
    look.fogColor = DemoScene::Wall();
    look.fogStart = 6.0f;
    look.fogEnd = 22.0f;

    const float width = 5.0f, depth = 6.5f, height = 6.0f;
    DemoScene::BuildRoom(width, depth, height);
    DemoScene::BuildCameraAndLight(depth);
    auto props = DemoScene::PropMaterial();
    struct Placement {
        int kind;
        Vector3 pos;
        float yaw;
    };
    const Placement placements[] = {{0, {0.0f, 0, 5.9f}, 0},    {1, {0.1f, 0, 4.4f}, 0},
                                    {3, {-1.6f, 0, 6.0f}, 20},  {5, {1.6f, 0, 6.0f}, 0},
                                    {4, {-1.4f, 0, 3.9f}, 230}, {6, {1.7f, 0, 4.4f}, 270},
                                    {7, {1.3f, 0, 2.8f}, 20}};
    for (const Placement& p : placements) {
        GameObject* go = GameObject::Create("Prop");
        go->transform().SetPosition(p.pos);
        go->transform().SetEulerAngles({0, p.yaw, 0});
        // All props, the vase and the fallers are given this one material.
        AddRenderer(go, DemoScene::PropMesh(p.kind), props);
    }
    // The vase on the table carries an outline, as props do late in a level.
    GameObject* vase = GameObject::Create("Vase");
    // The height is that of the coffee table's top, 0.42 plus half of 0.07. Changing the table in
    // PropMesh means changing this too.
    vase->transform().SetPosition({0.3f, 0.455f, 4.4f});
    AddRenderer(vase, DemoScene::PropMesh(2), props);
    Outline* outline = vase->AddComponent<Outline>();
    outline->color = Color::FromHex("#FFFFFF");
    outline->width = 3.0f;

    // Chamfered boxes and spheres dropping in.
    for (int i = 0; i < 6; ++i) {
        MeshBuilder b;
        b.SetColor(DemoScene::Accent(i));
        // Sizes cycle through 0.30, 0.35 and 0.40, while boxes and spheres alternate. Shape 4 is a
        // 0.35 box that starts at x = 0.54, y = 2.5, z = 3.0 after 0.48 s.
        float size = 0.3f + 0.05f * (i % 3);
        if (i % 2 == 0)
            b.ChamferBox({size, size, size}, size * 0.18f, 2);
        else
            b.Sphere(size * 0.5f, 16, 10);
        GameObject* go = GameObject::Create("Faller");
        go->transform().SetPosition(
            {-0.9f + i * 0.36f, 2.0f + (i % 3) * 0.5f, 3.0f + (i % 2) * 0.8f});
        // Braced lists are evaluated from left to right, so the random draws keep a set order.
        // Adding or moving one changes all the values drawn after it.
        go->transform().SetEulerAngles(
            {Random::Range(0.0f, 360.0f), Random::Range(0.0f, 360.0f), 0});
        AddRenderer(go, b.Build(), props);
        DemoFaller* f = go->AddComponent<DemoFaller>();
        // Half the size is both the sphere's radius and half the box's edge.
        f->halfHeight = size * 0.5f;
        f->delay = 0.12f * i;
        f->velocity = {Random::Range(-0.4f, 0.4f), 0.0f, Random::Range(-0.2f, 0.6f)};
        f->spin = {Random::Range(-180.0f, 180.0f), Random::Range(-180.0f, 180.0f), 0};
    }

    // With an error code passed in, a failure doesn't throw; it shows only as screenshots that
    // aren't counted.
    std::error_code ec;
    std::filesystem::create_directories(config.outputDir, ec);
    // At least 1, since the remainder below would otherwise divide by zero.
    int every = std::max(config.frameEvery, 1);
    for (int frame = 1; frame <= config.frames; ++frame) {
        Engine::Current().Tick();
        // Read straight after each tick, because the peak may fall on a frame that isn't saved.
        result.peakDrawCalls = std::max(result.peakDrawCalls, renderer.Stats().drawCalls);
        if (frame % every == 0) {
            char name[32];
            // Frames count from 1, so 60 frames with every = 20 save 20, 40 and 60. The zero
            // padding keeps the files in order when sorted by name, up to 9999.
            std::snprintf(name, sizeof(name), "frame_%04d.png", frame);
            if (renderer.Screenshot((std::filesystem::path(config.outputDir) / name).string()))
                ++result.framesWritten;
        }
    }
    result.lastFrame = renderer.Stats();
    // One saved frame is enough for success. A run too short to reach a save, such as 5 frames
    // with every = 10, counts as success too.
    result.ok = result.framesWritten > 0 || config.frames < every;
    const FrameStats& s = result.lastFrame;
    Log::Info("RenderDemo: " + std::to_string(result.framesWritten) + " frames in " +
              config.outputDir + "; last frame " + std::to_string(s.drawCalls) + " draw calls, " +
              std::to_string(s.triangles) + " triangles");
    return result;
}
