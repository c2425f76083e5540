#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneSerializer.h"
#include "engine/core/SerializeContext.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModel.h"
#include "engine/ui/UISprites.h"
#include "engine/ui/UITween.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

TEST_F(UITest, UIFieldsSurviveASceneFile) {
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
    nlohmann::json doc = SceneSerializer::Save({&canvas->gameObject()});
    SceneManager::RegisterBuilder("Copy", [&doc](Scene& s) {
        LoadContext ctx("copy");
        SceneSerializer::Build(doc, &s, nullptr, false, ctx);
        EXPECT_EQ(ctx.FaultCount(), 0);
    });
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
    EXPECT_EQ(play->GetComponent<Button>()->targetGraphic.Get(), copyImg);
    EXPECT_EQ(play->transform().Find("Label")->gameObject().GetComponent<Text>()->text, "PLAY");
    EXPECT_EQ(RectTransform::StaticType().Name(), "RectTransform");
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
    UITween::FillAmount(*fill, 1.0f, 0.5f).SetEase(Ease::Linear);
    UITween::AnchorPosY(*item, -300.0f, 0.25f);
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
    EXPECT_EQ(view->StageCamera()->cullingMask, 1u << UIModel::kLayer);
    ASSERT_TRUE(view->Texture());
    EXPECT_EQ(view->Texture()->Width(), 300) << "twice the 150 pixels shown, for smooth edges";

    canvas->SetEnabled(false);
    Frame();
    EXPECT_FALSE(view->StageActive()) << "hidden canvas";
    canvas->SetEnabled(true);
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
    shown->GetComponent<MeshRenderer>()->material()->SetColor(Color::Black());
    EXPECT_EQ(view->ModelObject(), shown);
    EXPECT_EQ(mr->sharedMaterial()->color(), Color::White()) << "the template keeps its look";
    Object::Destroy(&view->gameObject());
    Frame();
    EXPECT_EQ(Engine::Find("UIModel Stage (View)"), nullptr) << "the stage goes with its element";
}

}  // namespace
