/*
 * Builds, wholly in code, a small furnished room and a UI screen to lay over it. BuildRoom makes
 * the camera, the light and the props, Build makes the canvas, and neither calls the other, so a
 * caller may use one alone. Both the props and the shop models get their shape and colours from
 * MeshBuilder, part by part. UI pieces are placed by an anchor in fractions of the parent plus an
 * offset, with y pointing up: {0, 1} is the top left corner and {0.5, 0} the middle of the bottom
 * edge.
 */
#include "tests/support/SampleScreen.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIModel.h"

namespace {

const Color kInk = Color::FromHex("#2B2D42");
const Color kGreen = Color::FromHex("#5BC236");
const Color kOrange = Color::FromHex("#FF9F1C");
const Color kBlue = Color::FromHex("#3A86FF");
const Color kSteel = Color::FromHex("#669BBC");
const Color kBadge = Color::FromHex("#C9D3DE");

// White leaves the colours set through MeshBuilder::SetColor as they are; a tint here would shift
// every prop of the room.
std::shared_ptr<Material> Plain() {
    return Material::WithColor(Color::White());
}

// The position is that of the mesh's own origin, which is the middle for boxes and cylinders: a
// box 4 high stands on the floor when placed at y = 2. Yaw is in degrees about the vertical axis.
void Prop(const std::string& name, std::shared_ptr<Mesh> mesh, const Vector3& at, float yaw) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    go->transform().SetEulerAngles({0, yaw, 0});
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(Plain());
}

// The throwables of the shop page, built from primitives.
std::shared_ptr<Mesh> SkinMesh(int kind) {
    // A colour holds until the next SetColor, so parts that share one follow a single call. Each
    // PushTransform needs its PopTransform, or the parts after it would be placed relative to it.
    MeshBuilder b;
    switch (kind) {
        case 0:  // anvil
            b.SetColor(Color::FromHex("#5C677D")).ChamferBox({0.9f, 0.22f, 0.4f}, 0.04f);
            // Waist and foot each overlap the block above by 0.01, so no gap shows: the body ends
            // at -0.11 and the waist starts at -0.2 + 0.1 = -0.1; the waist ends at -0.3 and the
            // foot starts at -0.36 + 0.07 = -0.29.
            b.PushTransform({0, -0.2f, 0}).ChamferBox({0.36f, 0.2f, 0.3f}, 0.03f).PopTransform();
            b.PushTransform({0, -0.36f, 0}).ChamferBox({0.7f, 0.14f, 0.44f}, 0.03f).PopTransform();
            // A turn of -90 degrees about Z swings the cone's +Y axis round to +X, so the horn
            // points out of the body's end at x = 0.45.
            b.PushTransform({0.52f, 0.03f, 0}, {0, 0, -90}).Cone(0.11f, 0.3f, 12).PopTransform();
            break;
        case 1:  // ball
            b.SetColor(Color::FromHex("#E4572E")).Sphere(0.45f, 20, 12);
            // The ring's radius of 0.445 lies just inside the sphere's 0.45, so its tube of 0.04
            // is half buried and stands out by 0.035.
            b.SetColor(Color::White()).Torus(0.445f, 0.04f, 28, 6);
            break;
        case 2:  // barrel
            b.SetColor(Color::FromHex("#B5835A")).TaperedCylinder(0.36f, 0.36f, 0.9f, 18);
            b.SetColor(Color::FromHex("#6C4A2F"));
            // The hoops reach 0.37 + 0.035 = 0.405 from the axis, past the barrel's 0.36, and cut
            // in to 0.335, so no gap opens behind them.
            for (float y : {-0.3f, 0.3f})
                b.PushTransform({0, y, 0}).Torus(0.37f, 0.035f, 24, 5).PopTransform();
            break;
        case 3:  // bomb
            b.SetColor(Color::FromHex("#2B2D42")).Sphere(0.42f, 20, 12);
            b.SetColor(Color::FromHex("#8D99AE"))
                .PushTransform({0, 0.45f, 0})
                .Cylinder(0.12f, 0.12f, 12)
                .PopTransform();
            b.SetColor(Color::FromHex("#F3A712"))
                .PushTransform({0.06f, 0.6f, 0}, {0, 0, -25})
                .Cylinder(0.025f, 0.2f, 6)
                .PopTransform();
            break;
        case 4:  // present
            b.SetColor(Color::FromHex("#8338EC")).ChamferBox({0.7f, 0.6f, 0.7f}, 0.04f);
            // The two ribbon boxes measure 0.72 by 0.62 against the parcel's 0.7 by 0.6, which
            // puts them 0.01 in front of each face. At equal sizes the surfaces would coincide and
            // flicker.
            b.SetColor(Color::FromHex("#FFBE0B")).ChamferBox({0.72f, 0.62f, 0.14f}, 0.02f);
            b.ChamferBox({0.14f, 0.62f, 0.72f}, 0.02f);
            b.PushTransform({0, 0.36f, 0}).Torus(0.12f, 0.04f, 14, 5).PopTransform();
            break;
        // Takes kind 5 and also every value outside 0 to 4. The scale stretches the sphere of 0.4
        // to half axes of 0.5, 0.36 and 0.36.
        default:  // watermelon
            b.SetColor(Color::FromHex("#2E7D32"))
                .PushTransform({0, 0, 0}, {0, 0, 0}, {1.25f, 0.9f, 0.9f})
                .Sphere(0.4f, 20, 12)
                .PopTransform();
            break;
    }
    return b.Build();
}

Text* Label(Transform& parent, const std::string& text, float size, Vector2 anchor, Vector2 box,
            Vector2 at = {}) {
    // The text is passed twice, as the object's name and as what it shows, so a new wording also
    // renames the object.
    return UIBuilder::CreateText(text, parent, text, size, anchor, box, at);
}

void Badge(Transform& row, const std::string& number, const Color& color, float size, bool star) {
    // The slot keeps the given size for the row's layout while the image inside may be larger: a
    // star of 112 is drawn at 128.8. A star returns early, so its number goes only into the slot's
    // name.
    RectTransform* slot = UIBuilder::CreateRect("Level " + number, row, {0.5f, 0.5f}, {size, size});
    if (star) {
        UIBuilder::CreateImage("Star", slot->transform(), "star", Color::White(), {0.5f, 0.5f},
                               {size * 1.15f, size * 1.15f});
        return;
    }
    // The image is 136/128 as tall as it is wide, so a badge of 104 is 110.5 high. The number sits
    // 5% of the size above the middle, 5.2 for that badge.
    UIBuilder::CreateImage("Badge", slot->transform(), "circle_lip", color, {0.5f, 0.5f},
                           {size, size * 136.0f / 128.0f});
    Label(slot->transform(), number, size * 0.5f, {0.5f, 0.5f}, {size, size}, {0, size * 0.05f});
}

void ShopButton(Transform& row, int kind, bool locked, bool selected, int stars) {
    UIBuilder::ButtonStyle style;
    // Selected wins over locked; the pale last colour is for buttons that are neither.
    style.color = selected ? Color::FromHex("#FFBE0B")
                  : locked ? Color::FromHex("#A7B4C4")
                           : Color::FromHex("#EEF2F7");
    Button* b = UIBuilder::CreateButton("Skin " + std::to_string(kind), row, "", {0.5f, 0.5f},
                                        {270, 280}, {}, style);
    auto* model = UIBuilder::CreateRect("Model", b->transform(), {0.5f, 0.5f}, {220, 170}, {0, 40})
                      ->gameObject()
                      .AddComponent<UIModel>();
    model->mesh = SkinMesh(kind);
    // Black cancels the vertex colours, so a locked skin shows only as a silhouette.
    model->materials = {Material::WithColor(locked ? Color::Black() : Color::White())};
    // The model lies over the button and would take the pointer itself; switched off, it lets the
    // press reach the button. The lock and the stars do the same.
    model->raycastTarget = false;
    model->zoom = 1.2f;
    // A locked button ends here with its lock and price, so the star count matters only for
    // unlocked ones.
    if (locked) {
        UIBuilder::CreateImage("Lock", b->transform(), "lock", Color::White(), {0.5f, 0.5f},
                               {96, 96}, {0, 40})
            ->raycastTarget = false;
        RectTransform* price =
            UIBuilder::CreateRect("Price", b->transform(), {0.5f, 0}, {150, 60}, {0, 44});
        UIBuilder::CreateImage("Coin", price->transform(), "coin", Color::White(), {0, 0.5f},
                               {56, 56});
        Text* t = Label(price->transform(), "250", 44, {0, 0.5f}, {90, 60}, {62, 0});
        t->alignment = TextAnchor::MiddleLeft;
        return;
    }
    // The stars stand at x = -64, 0 and 64, and the first ones up to the count are filled: with
    // stars = 2, i = 0 and 1 are bright and i = 2 is the faded flat one.
    for (int i = 0; i < 3; ++i)
        UIBuilder::CreateImage("Star", b->transform(), i < stars ? "star" : "star_flat",
                               i < stars ? Color::White() : kInk.WithAlpha(0.25f), {0.5f, 0},
                               {62, 62}, {static_cast<float>(i - 1) * 64.0f, 44})
            ->raycastTarget = false;
}

}  // namespace

void SampleScreen::BuildRoom() {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 1.7f, -4.2f});
    camGo->transform().LookAt({0, 0.9f, 1.5f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->backgroundColor = Color::FromHex("#F6E7D2");
    GameObject* sun = GameObject::Create("Key Light");
    sun->transform().SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    MeshBuilder floor;
    floor.SetColor(Color::FromHex("#B5835A")).Plane({10, 12}, 10, 12);
    // A floor 12 deep centred on z = 1 covers z = -5 to 7, the same stretch as the side walls, and
    // the camera at z = -4.2 stands inside it.
    Prop("Floor", floor.Build(), {0, 0, 1}, 0);
    MeshBuilder wall;
    wall.SetColor(Color::FromHex("#F6E7D2")).Box({10, 4, 0.2f});
    Prop("Back Wall", wall.Build(), {0, 2, 5}, 0);
    MeshBuilder side;
    side.SetColor(Color::FromHex("#EBD9C0")).Box({0.2f, 4, 12});
    Prop("Left Wall", side.Build(), {-4, 2, 1}, 0);
    // Build is called a second time on the same builder, which relies on the first call leaving
    // the box in place.
    Prop("Right Wall", side.Build(), {4, 2, 1}, 0);

    MeshBuilder sofa;
    sofa.SetColor(Color::FromHex("#29335C")).ChamferBox({2.2f, 0.5f, 0.9f}, 0.08f);
    // The backrest sits toward +Z, away from the camera, so the sofa faces the viewer.
    sofa.PushTransform({0, 0.45f, 0.35f}).ChamferBox({2.2f, 0.8f, 0.25f}, 0.08f).PopTransform();
    sofa.SetColor(Color::FromHex("#669BBC"));
    // Cushions 1.0 wide at x = -0.55 and 0.55 leave 0.1 between them and 0.05 to each end of the
    // 2.2 wide seat.
    for (float x : {-0.55f, 0.55f})
        sofa.PushTransform({x, 0.33f, -0.05f})
            .ChamferBox({1.0f, 0.18f, 0.7f}, 0.07f)
            .PopTransform();
    Prop("Sofa", sofa.Build(), {-0.6f, 0.25f, 3.9f}, 0);
    MeshBuilder table;
    table.SetColor(Color::FromHex("#E4572E")).ChamferBox({1.1f, 0.08f, 0.6f}, 0.03f);
    table.SetColor(Color::FromHex("#6C4A2F"));
    // The four legs run up to -0.24 + 0.225 = -0.015, inside the top, whose underside is at -0.04.
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.22f, 0.22f})
            table.PushTransform({x, -0.24f, z}).Cylinder(0.04f, 0.45f, 8).PopTransform();
    Prop("Table", table.Build(), {0.4f, 0.5f, 2.3f}, 15);
    MeshBuilder vase;
    vase.SetColor(Color::FromHex("#F3A712"))
        .Lathe({{0, 0}, {0.14f, 0.02f}, {0.2f, 0.18f}, {0.1f, 0.38f}, {0.12f, 0.48f}, {0, 0.48f}},
               16, true);
    // The vase's profile starts at height 0, so its position is its foot, set just over the table
    // top at 0.5 + 0.04 = 0.54. Moving the table means moving the vase too.
    Prop("Vase", vase.Build(), {0.5f, 0.55f, 2.3f}, 0);
    MeshBuilder lamp;
    // The pole of 1.4 is placed at y = 0.7 and so starts at the floor. The shade's place is
    // relative to the pole's middle: 0.7 + 0.75 = 1.45 above the floor.
    lamp.SetColor(Color::FromHex("#29335C")).Cylinder(0.03f, 1.4f, 8);
    lamp.SetColor(Color::FromHex("#FFBE0B"))
        .PushTransform({0, 0.75f, 0})
        .TaperedCylinder(0.3f, 0.18f, 0.35f, 16)
        .PopTransform();
    Prop("Lamp", lamp.Build(), {-1.9f, 0.7f, 4.3f}, 0);
}

SampleScreen::Parts SampleScreen::Build() {
    // These are plain pointers that keep nothing alive; they hold only as long as the canvas and
    // its children do.
    Parts parts;
    Canvas* canvas = UIBuilder::CreateCanvas("Sample Screen");
    parts.canvas = canvas;
    Transform& root = canvas->transform();

    // Top bar: the wallet on the left, settings on the right.
    Image* wallet = UIBuilder::CreateImage("Wallet", root, "pill", kInk.WithAlpha(0.55f), {0, 1},
                                           {330, 92}, {70, -56});
    UIBuilder::CreateImage("Coin", wallet->transform(), "coin", Color::White(), {0, 0.5f},
                           {118, 118}, {-24, 0});
    parts.coins = Label(wallet->transform(), "1,250", 60, {0, 0.5f}, {210, 92}, {175, 2});
    parts.coins->alignment = TextAnchor::MiddleLeft;
    UIBuilder::ButtonStyle round;
    round.color = kSteel;
    round.icon = "gear";
    UIBuilder::CreateButton("Settings", root, "", {1, 1}, {124, 132}, {-56, -36}, round);
    // One style serves all three buttons, so the icon must be set before each CreateButton.
    // Offsets step by 144 for a width of 124, leaving gaps of 20.
    round.icon = "sound_on";
    UIBuilder::CreateButton("Sound", root, "", {1, 1}, {124, 132}, {-200, -36}, round);
    round.icon = "vibration";
    UIBuilder::CreateButton("Haptics", root, "", {1, 1}, {124, 132}, {-344, -36}, round);

    // The level map: numbered badges on a line, the current one larger, the bonus a star.
    RectTransform* map = UIBuilder::CreateRect("Level Map", root, {0.5f, 1}, {820, 150}, {0, -170});
    UIBuilder::CreateImage("Line", map->transform(), "pill", kInk.WithAlpha(0.35f), {0.5f, 0.5f},
                           {720, 18});
    auto* row = map->gameObject().AddComponent<HorizontalLayoutGroup>();
    // The six badges take 4 x 104 + 140 + 112 = 668 and their five gaps 130, in all 798 of the
    // map's 820.
    row->spacing = 26;
    row->childAlignment = TextAnchor::MiddleCenter;
    // Child 0 is the line because it was made before the badges. Without ignoreLayout its 720
    // would take a place in the row and push them aside; a child added ahead of it would be
    // exempted in its stead.
    map->transform().GetChild(0)->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    Badge(map->transform(), "6", kGreen, 104, false);
    Badge(map->transform(), "7", kGreen, 104, false);
    Badge(map->transform(), "8", kOrange, 140, false);
    Badge(map->transform(), "9", kBadge, 104, false);
    Badge(map->transform(), "10", kBadge, 104, false);
    Badge(map->transform(), "", kBadge, 112, true);

    parts.gauge =
        UIBuilder::CreateGauge("Progression", root, kGreen, {0.5f, 1}, {760, 66}, {0, -335});
    // Gauge and label hold fixed sample values; nothing here ties the 0.68 to the 12.
    parts.gauge->SetValue(0.68f);
    parts.remaining =
        Label(root, Format("{0} OBJECTS REMAINING", 12), 46, {0.5f, 1}, {900, 70}, {0, -410});

    // A shop page: six skins on two rows, each showing its model.
    UIBuilder::CreateImage("Panel Shadow", root, "shadow", Color(0, 0, 0, 0.28f), {0.5f, 0.5f},
                           {1060, 840}, {0, 44})
        ->raycastTarget = false;
    // The panel spans y = -320 to 440 around the screen's middle and the shadow -376 to 464, so
    // the shadow shows 56 below, 24 above and 40 at each side.
    Image* panel =
        UIBuilder::CreateImage("Shop Panel", root, "panel", Color::White().WithAlpha(0.94f),
                               {0.5f, 0.5f}, {980, 760}, {0, 60});
    Image* ribbon = UIBuilder::CreateImage("Title", panel->transform(), "button", kBlue, {0.5f, 1},
                                           {460, 120}, {0, 40});
    Label(ribbon->transform(), "SKINS", 64, {0.5f, 0.5f}, {420, 100}, {0, 6});
    parts.shopPages = UIBuilder::CreateScrollSnap("Pages", panel->transform(), {0.5f, 0.5f},
                                                  {940, 600}, {0, -10}, 40);
    RectTransform* content = parts.shopPages->content.Get();
    for (int p = 0; p < 3; ++p) {
        RectTransform* page = UIBuilder::CreateRect("Page " + std::to_string(p),
                                                    content->transform(), {0, 0.5f}, {940, 600});
        for (int r = 0; r < 2; ++r) {
            RectTransform* line = UIBuilder::CreateRect("Row", page->transform(),
                                                        {0.5f, r == 0 ? 0.75f : 0.25f}, {900, 290});
            // A middle pivot centres each row on its anchor: in a page 600 high the centres fall
            // at 450 and 150, and rows of 290 leave 10 between them.
            line->pivot = {0.5f, 0.5f};
            auto* h = line->gameObject().AddComponent<HorizontalLayoutGroup>();
            h->spacing = 30;
            h->childAlignment = TextAnchor::MiddleCenter;
            for (int c = 0; c < 3; ++c) {
                // Each page shows all six kinds, started two further on: page 0 runs 0 to 5, page
                // 1 runs 2, 3, 4, 5, 0, 1.
                int kind = (r * 3 + c + p * 2) % 6;
                // On page 0 the top row and the first button below are unlocked; the other pages
                // are locked throughout. Since r * 3 drops out of the remainder by 3, an unlocked
                // button gets c + 1 stars.
                bool locked = p == 0 ? (r == 1 && c > 0) : true;
                ShopButton(line->transform(), kind, locked, p == 0 && r == 0 && c == 1,
                           locked ? 0 : (c + r * 3) % 3 + 1);
            }
        }
    }
    // The distance from page to page as a multiple of the page width: (940 + 40) / 940, about
    // 1.043. Both numbers repeat those given to CreateScrollSnap and must change with them.
    parts.shopPages->pageStep = 40.0f / 940.0f + 1.0f;
    // The dots are coloured once, for page 0 as the current one.
    for (int i = 0; i < 3; ++i)
        UIBuilder::CreateImage("Dot", panel->transform(), "circle",
                               i == 0 ? kBlue : kInk.WithAlpha(0.2f), {0.5f, 0}, {26, 26},
                               {static_cast<float>(i - 1) * 44.0f, 46});
    // Runs after the page loop so that it finds the models of every page, 3 x 6 = 18.
    for (UIModel* m : panel->gameObject().GetComponentsInChildren<UIModel>()) {
        m->rotationSpeed = 30.0f;
        parts.models.push_back(m);
    }

    // Actions: a big play button, the shop, and the aiming joystick.
    UIBuilder::ButtonStyle play;
    play.icon = "play";
    play.fontSize = 88;
    parts.play =
        UIBuilder::CreateButton("Play", root, "PLAY", {0.5f, 0}, {600, 200}, {0, 400}, play);
    // A new style, since the font size of the play button would carry over if that one were
    // reused.
    UIBuilder::ButtonStyle shop;
    shop.color = kOrange;
    shop.icon = "shop";
    parts.shop = UIBuilder::CreateButton("Shop", root, "", {1, 0}, {200, 212}, {-70, 110}, shop);
    parts.joystick = UIBuilder::CreateJoystick("Joystick", root, {0, 0}, 300, {220, 230});
    return parts;
}
