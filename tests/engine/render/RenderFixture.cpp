/*
 * Sets up and tears down what rendering tests stand on: one window for a whole suite, and a new
 * engine, renderer pointer and camera for each test. The window is opened before the engine is
 * built and outlives it, as TearDown drops the engine and the window goes only when the suite
 * ends. Pixels are read back after RenderFrame, and the two free functions compare them by channel
 * or by brightness.
 */
#include "tests/engine/render/RenderFixture.h"

#include <cmath>

Window* RenderTest::s_window = nullptr;

void RenderTest::SetUpTestSuite() {
    WindowConfig cfg;
    cfg.width = kWidth;
    cfg.height = kHeight;
    cfg.headless = true;
    cfg.samples = 1;
    s_window = new Window(cfg);
}

void RenderTest::TearDownTestSuite() {
    delete s_window;
    s_window = nullptr;
}

void RenderTest::SetUp() {
    ASSERT_TRUE(s_window && s_window->IsOpen()) << "no headless GL context";
    // The window is shared, so a size changed by one test would otherwise carry over to the next.
    s_window->Resize(kWidth, kHeight);
    EngineConfig cfg;
    cfg.fixedFrameTime = 1.0f / 60.0f;
    cfg.headless = true;
    cfg.seed = 7;
    engine = std::make_unique<Engine>(cfg);
    renderer = &engine->Module<Renderer>();
    // Tests compare plain lighting; shadows and rim are checked where they matter.
    renderer->Settings().shadows = false;
    camera = MakeCamera({0, 0, -5}, {0, 0, 0}, Color::FromHex("#9ED8F5"));
}

void RenderTest::TearDown() {
    engine.reset();
}

Camera* RenderTest::MakeCamera(const Vector3& pos, const Vector3& target, const Color& background) {
    GameObject* go = GameObject::Create("Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(pos);
    // LookAt turns the camera from its current position, so the position has to be set first.
    go->transform().LookAt(target);
    Camera* c = go->AddComponent<Camera>();
    c->backgroundColor = background;
    c->fieldOfView = 40.0f;
    return c;
}

MeshRenderer* RenderTest::MakeObject(const std::string& name, std::shared_ptr<Mesh> mesh,
                                     std::shared_ptr<Material> material, const Vector3& position) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    MeshRenderer* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

std::shared_ptr<Mesh> RenderTest::BoxMesh(const Vector3& size) {
    MeshBuilder b;
    b.Box(size);
    return b.Build();
}

Color RenderTest::DrawAndRead(int x, int y) {
    renderer->RenderFrame();
    return Pixel(x, y);
}

Color RenderTest::Pixel(int x, int y) {
    return renderer->ReadPixel(x, y);
}

::testing::AssertionResult ColorNear(const Color& a, const Color& e, float tol) {
    // Alpha is not compared. A NaN channel fails the check, because a comparison with NaN is
    // false.
    if (std::fabs(a.r - e.r) <= tol && std::fabs(a.g - e.g) <= tol && std::fabs(a.b - e.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << a.r * 255 << ", " << a.g * 255 << ", " << a.b * 255 << ") expected ("
           << e.r * 255 << ", " << e.g * 255 << ", " << e.b * 255 << ")";
}

float Luma(const Color& c) {
    return (c.r + c.g + c.b) / 3.0f;
}
