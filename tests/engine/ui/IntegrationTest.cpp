/*
 * Checks the UI together with the systems around it: scene saving and loading, tweens, 3D models
 * shown in elements, and particles drawn in a canvas. Each test builds its own canvas, changes
 * values on the components, lets frames run and then reads the results back from the same objects
 * or from a loaded copy. The model tests compare redraw counts before and after a frame, so the
 * moment at which a count is read matters. The particle test also calls Populate and the batcher
 * itself, to look at the geometry.
 */
#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBatcher.h"
#include "engine/ui/UIModel.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UISprites.h"
#include "engine/ui/UITween.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

TEST_F(UITest, UIFieldsSurviveASceneFile) {
    // The second argument is the sorting order, which is read back from the copy below along with
    // the other values set here.
    Canvas* canvas = MakeCanvas("Menu", 7);
    canvas->matchWidthOrHeight = 1.0f;
    canvas->gameObject().AddComponent<CanvasGroup>()->alpha = 0.4f;
    Button* button =
        UIBuilder::CreateButton("Play", canvas->transform(), "PLAY", {0, 1}, {300, 120}, {40, -50});
    auto* img = button->gameObject().GetComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.3f;
    button->interactable = false;
    // Only the root is passed in; the button and its label come along as its children.
    nlohmann::json doc = SceneSerializer::Save({&canvas->gameObject()});
    // The builder holds the document by reference, so the document must outlive the load. It does,
    // as LoadSceneNow runs the builder before it returns.
    SceneManager::RegisterBuilder("Copy", [&doc](Scene& s) {
        LoadContext ctx("copy");
        SceneSerializer::Build(doc, &s, nullptr, false, ctx);
        // A field that could not be read would count as a fault, so zero is expected before any
        // single value is compared.
        EXPECT_EQ(ctx.FaultCount(), 0);
    });
    // Additive loading keeps the original canvas alive next to the copy. The copy is therefore
    // looked up through the returned scene, as a search by name could find the original.
    Scene* s = SceneManager::LoadSceneNow("Copy", LoadSceneMode::Additive);
    GameObject* copy = s->RootObjects().at(0);
    EXPECT_EQ(copy->GetComponent<Canvas>()->sortingOrder, 7);
    EXPECT_FLOAT_EQ(copy->GetComponent<Canvas>()->matchWidthOrHeight, 1.0f);
    EXPECT_FLOAT_EQ(copy->GetComponent<CanvasGroup>()->alpha, 0.4f);
    GameObject* play = &copy->transform().Find("Play")->gameObject();
    auto* rt = play->GetComponent<RectTransform>();
    EXPECT_EQ(rt->anchorMin, Vector2(0, 1));
    EXPECT_EQ(rt->anchoredPosition, Vector2(40, -50));
    EXPECT_EQ(rt->sizeDelta, Vector2(300, 120));
    auto* copyImg = play->GetComponent<Image>();
    EXPECT_EQ(copyImg->sprite, UISprites::Get("button")) << "built-in sprites are named in files";
    EXPECT_EQ(copyImg->fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(copyImg->fillAmount, 0.3f);
    EXPECT_FALSE(play->GetComponent<Button>()->interactable);
    // The reference must lead to the image of the loaded button, not to the one it was saved from.
    EXPECT_EQ(play->GetComponent<Button>()->targetGraphic.Get(), copyImg);
    EXPECT_EQ(play->transform().Find("Label")->gameObject().GetComponent<Text>()->text, "PLAY");
    EXPECT_EQ(RectTransform::StaticType().Name(), "RectTransform");
    // Types are looked up by name when a file is loaded, so they must be registered even though
    // this test creates neither of them.
    EXPECT_NE(TypeInfo::Find("ScrollSnap"), nullptr);
    EXPECT_NE(TypeInfo::Find("Joystick"), nullptr);
}

TEST_F(UITest, TweensDriveUIValues) {
    Canvas* canvas = MakeCanvas();
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    Slider* gauge = UIBuilder::CreateGauge("Gauge", canvas->transform(), Color::Green(),
                                           {0.5f, 0.5f}, {600, 60});
    Image* fill = UIBuilder::CreateImage("Ring", canvas->transform(), "ring", Color::White(),
                                         {0.5f, 0.5f}, {100, 100});
    fill->type = ImageType::Filled;
    fill->fillAmount = 0.0f;
    RectTransform* item = fill->rectTransform();
    UITween::Fade(*group, 1.0f, 0.25f);
    UITween::Value(*gauge, 0.65f, 0.25f);
    // The ease is set to linear so that the value half way through is known: after 0.26 of 0.5
    // seconds it is 0.52, within the tolerance around 0.5.
    UITween::FillAmount(*fill, 1.0f, 0.5f).SetEase(Ease::Linear);
    UITween::AnchorPosY(*item, -300.0f, 0.25f);
    // Slightly longer than the 0.25 seconds of the other three tweens, so they have finished and
    // must hold their exact end values.
    engine->RunSeconds(0.26f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FLOAT_EQ(gauge->Value(), 0.65f);
    EXPECT_NEAR(gauge->fillRect->anchorMax.x, 0.65f, 1e-6f) << "the fill follows the tweened value";
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(item->anchoredPosition.y, -300.0f);
}

TEST_F(UITest, ModelStagesRunOnlyWhileTheirElementIsShown) {
    Canvas* canvas = MakeCanvas();
    MeshBuilder b;
    b.Sphere(0.5f);
    auto* view = UIBuilder::CreateRect("View", canvas->transform(), {0.5f, 0.5f}, {300, 300})
                     ->gameObject()
                     .AddComponent<UIModel>();
    view->mesh = b.Build();
    Frame();
    ASSERT_TRUE(view->StageActive());
    ASSERT_NE(view->ModelObject(), nullptr);
    EXPECT_EQ(view->ModelObject()->Layer(), UIModel::kLayer);
    // The mask has only the bit of the model's layer, so the stage camera draws that layer and
    // nothing else.
    EXPECT_EQ(view->StageCamera()->cullingMask, 1u << UIModel::kLayer);
    ASSERT_TRUE(view->Texture());
    // The canvas shows 300 units as 150 pixels, and the texture is made twice as wide as that.
    EXPECT_EQ(view->Texture()->Width(), 300) << "twice the 150 pixels shown, for smooth edges";

    canvas->SetEnabled(false);
    Frame();
    EXPECT_FALSE(view->StageActive()) << "hidden canvas";
    canvas->SetEnabled(true);
    // 2000 units are 1000 pixels, which puts the left edge of the element at 270 + 1000 - 75 =
    // 1195, well past the screen width of 540.
    view->rectTransform()->anchoredPosition = {2000, 0};
    Frame();
    EXPECT_FALSE(view->StageActive()) << "off screen";
    view->rectTransform()->anchoredPosition = {};
    Frame();
    EXPECT_TRUE(view->StageActive());

    // A template replaces the mesh; its copy can be recoloured (a locked skin's silhouette).
    GameObject* proto = GameObject::Create("Skin");
    auto* mr = proto->AddComponent<MeshRenderer>();
    mr->SetMesh(b.Build());
    mr->SetSharedMaterial(Material::WithColor(Color::White()));
    GameObject* shown = view->SetModel(*proto);
    // Asking for material() gives this renderer a material of its own, while sharedMaterial() is
    // the one it has in common with the template. Recolouring the shared one would turn the
    // template black too.
    shown->GetComponent<MeshRenderer>()->material()->SetColor(Color::Black());
    EXPECT_EQ(view->ModelObject(), shown);
    EXPECT_EQ(mr->sharedMaterial()->color(), Color::White()) << "the template keeps its look";
    // Destruction waits for the end of the frame, so a frame has to run before the stage can be
    // expected gone. The stage is a separate object, found by a name that contains the element's
    // name.
    Object::Destroy(&view->gameObject());
    Frame();
    EXPECT_EQ(Engine::Find("UIModel Stage (View)"), nullptr) << "the stage goes with its element";
}

// A still model is drawn once; its camera then stays off until something it shows changes: a
// material colour (a locked silhouette), a move, a resize of the element, a spin.
TEST_F(UITest, ModelStagesRedrawOnlyWhatChanged) {
    Canvas* canvas = MakeCanvas();
    MeshBuilder b;
    b.Box({1, 1, 1});
    GameObject* proto = GameObject::Create("Skin");
    auto* mr = proto->AddComponent<MeshRenderer>();
    mr->SetMesh(b.Build());
    mr->SetSharedMaterial(Material::WithColor(Color::White()));
    // The template is hidden, yet the copy that SetModel makes from it must be shown and drawn.
    proto->SetActive(false);
    auto* view = UIBuilder::CreateRect("View", canvas->transform(), {0.5f, 0.5f}, {300, 300})
                     ->gameObject()
                     .AddComponent<UIModel>();
    GameObject* shown = view->SetModel(*proto);
    Frame();
    ASSERT_TRUE(view->RedrawsThisFrame()) << "the first visible frame draws";
    // Later counts are compared with this value rather than with a fixed number, so it does not
    // matter how many draws the setup took.
    const int first = view->RedrawCount();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(view->RedrawsThisFrame());
    EXPECT_EQ(view->RedrawCount(), first) << "nothing changed, nothing drawn";
    EXPECT_TRUE(view->StageActive()) << "the stage still runs (animations go on)";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes are applied in this order to one view and build on each other. Each must differ
    // from the state before it, or there would be nothing to redraw.
    const Change changes[] = {
        {"material colour",
         [&] { shown->GetComponent<MeshRenderer>()->material()->SetColor(Color::Black()); }},
        {"model moved",
         [&] {
             shown->transform().SetLocalScale({2, 2, 2});
         }},
        {"element resized",
         [&] {
             view->rectTransform()->sizeDelta = {400, 300};
         }},
        {"asked", [&] { view->SetDirty(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Read before the change is applied. The first frame must add one draw and the second
        // none, which shows that the change was taken note of and not reported again.
        const int before = view->RedrawCount();
        c.apply();
        Frame();
        EXPECT_EQ(view->RedrawCount(), before + 1);
        Frame();
        EXPECT_EQ(view->RedrawCount(), before + 1) << "once per change";
    }
    // Hidden and shown again: drawn afresh.
    canvas->SetEnabled(false);
    Frame();
    canvas->SetEnabled(true);
    // Read after the canvas is enabled but before the frame, so the one extra draw belongs to the
    // element being shown again.
    const int hidden = view->RedrawCount();
    Frame();
    EXPECT_EQ(view->RedrawCount(), hidden + 1);
    // A spinning model changes every frame.
    view->rotationSpeed = 90.0f;
    const int spinning = view->RedrawCount();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(view->RedrawCount(), spinning + 3);
}

// A particle system under a canvas element draws in the canvas, between the elements around it,
// at unitsPerMetre canvas units per metre from the element's pivot; the 3D pass leaves it out.
TEST_F(UITest, ParticlesDrawInsideTheCanvasInHierarchyOrder) {
    Canvas* canvas = MakeCanvas();
    UIBuilder::CreateImage("Under", canvas->transform(), "", Color::Red(), {0.5f, 0.5f},
                           {400, 400});
    RectTransform* fx =
        UIBuilder::CreateRect("Effect", canvas->transform(), {0.5f, 0.5f}, {100, 100}, {100, 0});
    auto* ps = fx->gameObject().AddComponent<ParticleSystem>();
    // Without this the system could emit by itself, and the test needs exactly the one particle
    // from Emit.
    ps->playOnAwake = false;
    // A point shape and zero speed keep the particle on the pivot, and a lifetime of 5 seconds
    // keeps it alive through the test.
    ps->shape = ParticleShape::Point;
    ps->startSpeed = {0.0f, 0.0f};
    ps->startSize = {0.5f, 0.5f};
    ps->startLifetime = {5.0f, 5.0f};
    // Set to the other value on purpose, so the check after the frame proves that UIParticles
    // switches it to local space.
    ps->simulationSpace = ParticleSpace::World;
    auto* view = fx->gameObject().AddComponent<UIParticles>();
    view->unitsPerMetre = 200.0f;
    UIBuilder::CreateImage("Over", canvas->transform(), "", Color::Blue(), {0.5f, 0.5f}, {50, 50});
    Frame();
    EXPECT_EQ(ps->simulationSpace, ParticleSpace::Local) << "a canvas effect lives in its space";
    EXPECT_TRUE(ps->DrawnByCanvas());
    EXPECT_FALSE(view->raycastTarget);
    ps->Emit(1);

    UIMesh mesh;
    view->Populate(mesh, 0.5f);
    ASSERT_EQ(mesh.indices.size(), 6u) << "one quad per particle";
    // The range starts inside out, so the first vertex sets both ends.
    float x0 = 1e9f, x1 = -1e9f;
    for (const Vertex2D& v : mesh.vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
    }
    // A square with sides of 100 units is 100 wide when upright and about 141.4 when turned by 45
    // degrees. The tolerance of 45 covers that, and the next check excludes anything narrower than
    // 100.
    EXPECT_NEAR(x1 - x0, 100.0f, 45.0f) << "0.5 m at 200 units per metre, turned at random";
    EXPECT_GE(x1 - x0, 100.0f - 0.01f);
    EXPECT_EQ(mesh.texture, ParticleSystem::DefaultTexture().get());

    UIBatcher batcher;
    const auto& batches = batcher.Collect();
    // The particles lie between the two images, so the images cannot be merged into one batch
    // without breaking the drawing order.
    ASSERT_EQ(batches.size(), 3u) << "under, the particles, over";
    EXPECT_EQ(batches[1].texture, ParticleSystem::DefaultTexture().get());
    // The particle's centre is the element's pivot: 100 units (50 px) right of the screen centre.
    float cx = 0.0f;
    // Averages the four corners of the quad, which gives its centre however it is turned. The
    // division by 4 relies on the batch holding just this one particle.
    for (const Vertex2D& v : batches[1].vertices) cx += v.position.x / 4.0f;
    EXPECT_NEAR(cx, 270.0f + 50.0f, 0.5f);

    ps->Clear();
    UIMesh empty;
    view->Populate(empty, 0.5f);
    EXPECT_TRUE(empty.indices.empty());
}

}  // namespace
