/*
 * Builds the projectile and character shops as one canvas hierarchy in code and hands its pieces
 * to the UIManager. Build creates the canvas, then both screens, then the shared top bar, and
 * collects what the game needs later in a Parts value; Wire copies that value into the UIManager's
 * fields. The file-local helpers each make one kind of element, and both screens are put together
 * from the same ones. Presses are bound by component and method name, which needs the UIManager
 * object in Parts before any tab is made. The shop is left hidden, with the projectile screen as
 * the active one inside it.
 */
#include "content/src/main/ShopScreens.h"

#include <string>

#include "content/src/main/LoopMotion.h"
#include "content/src/main/MainSprites.h"
#include "content/src/main/MainStyle.h"
#include "content/src/main/PagerDots.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UIModel.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/UISprites.h"
#include "game/screens/JuicyButton.h"
#include "game/screens/UIManager.h"
#include "game/shop/ShopBtn.h"
#include "game/shop/UICharacterBtn.h"
#include "game/shop/UICharacterShopPage.h"
#include "game/shop/UIProjectileBtn.h"
#include "game/shop/UIProjectileShopPage.h"
#include "toolkit/menus/SafeArea.h"

namespace {

// Anchors are fractions of the parent, x from left to right and y from bottom to top. Offsets from
// a top anchor are therefore negative to go down, and those from a bottom anchor positive to go
// up.
constexpr Vector2 kShopCenter{0.5f, 0.5f};
constexpr Vector2 kShopTop{0.5f, 1.0f};
constexpr Vector2 kShopBottom{0.5f, 0.0f};
constexpr Vector2 kShopTopLeft{0.0f, 1.0f};
constexpr Vector2 kShopTopRight{1.0f, 1.0f};

// Binds the button's press to a UIManager method (a call the scene file keeps).
void BindUI(Button* button, const ShopScreens::Parts& parts, const char* method) {
    // A null manager skips AddCall and goes straight to the log, as does a call that AddCall
    // refuses; the button then stays on screen without this action. The method is named by a
    // string, so renaming it in UIManager means changing it here too, and the compiler will not
    // notice a mismatch.
    if (!parts.uiManager || !button->onClick.bound.AddCall(parts.uiManager, "UIManager", method))
        Log::Error(std::string("shop screens: cannot bind a press to UIManager.") + method);
}

// Button faces of the grid: owned, locked, selected.
Color OwnedFace() {
    // These three colours are functions so that both sample buttons use the same set. The owned
    // one serves twice on each button, as the face it is created with and as its baseColor; keep
    // the two equal, or a button would start in a colour that matches none of its states.
    return Color::FromHex("#EEF3FA");
}
Color LockedFace() {
    return Color::FromHex("#8797AE");
}
Color SelectedFace() {
    return MainStyle::Gold();
}

// A one-line label that shrinks to fit its box instead of wrapping. The given size is the upper
// limit and half of it the lower: a label of size 50 can go down to 25, which leaves room for a
// longer text or a price with more digits.
Text* ShopLabel(Transform& parent, const std::string& name, const std::string& text, float size,
                Vector2 anchor, Vector2 box, Vector2 at = {}) {
    Text* t = UIBuilder::CreateText(name, parent, text, size, anchor, box, at);
    t->wrap = false;
    t->bestFit = true;
    t->maxSize = size;
    t->minSize = size * 0.5f;
    return t;
}

// An image that is only decoration. It is taken out of raycasts so that an icon, badge or gauge
// lying over a button does not catch the press meant for that button.
Image* Picture(Transform& parent, const std::string& name, const std::string& sprite,
               const Color& color, Vector2 anchor, Vector2 size, Vector2 at = {}) {
    Image* img = UIBuilder::CreateImage(name, parent, sprite, color, anchor, size, at);
    img->raycastTarget = false;
    return img;
}

// A burst of gold and white sparks that pops out of its element and falls away.
ParticleSystem* Sparks(Transform& parent, const std::string& name, float spread, int count) {
    RectTransform* rt = UIBuilder::CreateRect(name, parent, kShopCenter, {10, 10});
    auto* ps = rt->gameObject().AddComponent<ParticleSystem>();
    // The burst neither starts by itself nor repeats, so nothing is seen until something plays the
    // system. The upgrade effects are handed out through Parts for that; the ones on grid buttons
    // stay children of their button.
    ps->playOnAwake = false;
    ps->looping = false;
    ps->duration = 0.2f;
    ps->shape = ParticleShape::Sphere;
    // Radius, speed, size and gravity all scale with spread, so one number sets the size of the
    // effect. A spread of 3 gives a radius of 0.3, speeds from 4.5 to 12 and sizes from 0.24 to
    // 0.6; a spread of 6 doubles each of them.
    ps->shapeRadius = spread * 0.1f;
    ps->startSpeed = {spread * 1.5f, spread * 4.0f};
    ps->startSize = {spread * 0.08f, spread * 0.2f};
    ps->startLifetime = {0.5f, 0.95f};
    ps->startColor = MainStyle::Gold();
    ps->startColor2 = Color::White();
    ps->gravityModifier = spread * 0.6f;
    ps->drag = 1.5f;
    // Room for two full bursts: a spark lives up to 0.95 seconds, so a second play soon after the
    // first can find the earlier sparks still alive. With a count of 18 the limit is 36.
    ps->maxParticles = count * 2;
    ps->bursts = {{0.0f, count, count}};
    ps->sizeOverLifetime = ParticleCurve::Linear(1.0f, 0.2f);
    // Sparks stay opaque for the first 60% of their life and fade to nothing over the rest, while
    // the size curve shrinks them to a fifth.
    ps->colorOverLifetime = {
        {{0.0f, Color::White()}, {0.6f, Color::White()}, {1.0f, Color::White().WithAlpha(0.0f)}}};
    // The values above are in metres and this sets their scale on the canvas: at 100 units per
    // metre a radius of 0.3 covers 30 canvas units.
    rt->gameObject().AddComponent<UIParticles>()->unitsPerMetre = 100.0f;
    return ps;
}

// Three tier stars in a row.
GameObject* StarRow(Transform& parent, const std::string& name, float size, float gap,
                    Vector2 anchor, Vector2 at) {
    // The row is exactly as wide as three stars and the two gaps between them: 190 for stars of 62
    // with gaps of 2, and 284 for stars of 88 with gaps of 10.
    RectTransform* row =
        UIBuilder::CreateRect(name, parent, anchor, {size * 3 + gap * 2, size}, at);
    for (int i = 0; i < 3; ++i) {
        // Offsets run from the row's centre, one star plus one gap apart: for stars of 62 and a
        // gap of 2 they are -64, 0 and 64.
        float x = (static_cast<float>(i) - 1.0f) * (size + gap);
        // The middle star stands a little higher, like a podium.
        float y = i == 1 ? size * 0.12f : 0.0f;
        // Every star begins as the empty socket. MainSprites::Get takes the bare name without its
        // prefix and returns the sprite itself, so it is set on the finished image. Wire gives the
        // UIManager the same sprite as starEmpty, together with the full star.
        Picture(row->transform(), "Star", "", Color::White(), kShopCenter, {size, size}, {x, y})
            ->sprite = MainSprites::Get("star_empty");
    }
    return &row->gameObject();
}

// A shop item's locked look and progress: a padlock badge in the corner, the rewarded-video
// gauge with its "n/N" count along the bottom (`counterY` up from it) and a spark burst.
void LockAndProgress(UIShopItemBtn& btn, Transform& b, float counterY, Color fillColor,
                     const char* countText) {
    // Works on the base type UIShopItemBtn, so projectile and character buttons share one look and
    // fill the same fields. The callers differ only in the counter's height, the gauge colour and
    // the starting text.
    Image* badge = Picture(b, "Lock Badge", "circle_lip", MainStyle::Ink(), kShopTopRight, {84, 90},
                           {-44, -44});
    Picture(badge->transform(), "Lock", "lock", Color::White(), kShopCenter, {50, 50}, {0, 4});
    btn.lockBadge = &badge->gameObject();
    RectTransform* counter =
        UIBuilder::CreateRect("Rewarded Counter", b, kShopBottom, {236, 52}, {0, counterY});
    Image* track = Picture(counter->transform(), "Track", "pill", MainStyle::Ink().WithAlpha(0.6f),
                           kShopCenter, {236, 50});
    // The fill is 12 units smaller than the track in both directions (224 x 38 inside 236 x 50),
    // which leaves a rim of 6 units all round it.
    Image* fill = Picture(track->transform(), "Fill", "", fillColor, kShopCenter, {224, 38});
    fill->sprite = MainSprites::Get("bar");
    // The gauge grows by revealing more of the sprite, not by resizing it. fillAmount is a
    // fraction from 0 to 1, so one video watched out of three would be a third; it starts at 0 to
    // agree with the "0/N" text.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0.0f;
    Picture(counter->transform(), "Video Icon", "", Color::White(), {0, 0.5f}, {60, 60}, {-6, 2})
        ->sprite = MainSprites::Get("video");
    Text* count =
        ShopLabel(counter->transform(), "Count", countText, 38, kShopCenter, {140, 50}, {16, 2});
    count->outlineWidth = 4.0f;
    // The button keeps the counter's root, gauge and text apart: the root shows or hides the whole
    // counter, icon included, while the other two carry the progress.
    btn.rewardedCounter = &counter->gameObject();
    btn.rewardedGaugeFill = fill;
    btn.rewardedCounterTxt = count;
    Sparks(b, "Sparks", 3.0f, 18);
}

// A cover over a button that cannot pay now: the face greys out and the price stays readable.
GameObject* Unavailable(Button& button, Vector2 size, const std::string& name) {
    Image* cover = Picture(button.transform(), name, "button",
                           Color::FromHex("#5E6673").WithAlpha(0.62f), kShopCenter, size);
    // Starts hidden, so a new purchase button looks payable until its ShopBtn, which receives this
    // object as unavailableImg, is told otherwise.
    cover->gameObject().SetActive(false);
    return &cover->gameObject();
}

// A purchase button: a coin one shows the price, a video one the camcorder.
ShopBtn* ActionButton(Transform& parent, const std::string& name, const std::string& action,
                      bool rewarded, ShopBtn::Behaviours behaviour, const Color& face, Vector2 at,
                      ShopBtn::Targets target = ShopBtn::Targets::Projectiles,
                      bool isRandom = false) {
    // Two of these fit side by side in a 960-wide row at x = -240 and 240: they span -465 to -15
    // and 15 to 465, with 30 units between them. A wider button needs new offsets in both screens.
    const Vector2 size{450, 178};
    UIBuilder::ButtonStyle style;
    style.color = face;
    Button* b = UIBuilder::CreateButton(name, parent, "", kShopCenter, size, at, style);
    b->gameObject().AddComponent<JuicyButton>();
    Text* verb = ShopLabel(b->transform(), "Action", action, 50, kShopCenter, {380, 64}, {0, 40});
    verb->outlineWidth = 5.0f;
    // Stays null for a video button, which shows "FREE" and has no price to update; ShopBtn's
    // priceTxt is then null as well, so code that uses it must allow for that.
    Text* price = nullptr;
    if (rewarded) {
        Picture(b->transform(), "Video Icon", "", Color::White(), kShopCenter, {96, 96}, {-80, -22})
            ->sprite = MainSprites::Get("video");
        ShopLabel(b->transform(), "Free", "FREE", 54, kShopCenter, {160, 70}, {44, -22});
    } else {
        Picture(b->transform(), "Coin", "coin", Color::White(), kShopCenter, {78, 78}, {-86, -22});
        // The "0" only holds the place of the real price. The label can shrink from 60 to 30, so
        // longer prices still fit its 200 units.
        price = ShopLabel(b->transform(), "Price", "0", 60, kShopCenter, {200, 74}, {40, -20});
        price->color = MainStyle::Gold();
        price->outlineWidth = 7.0f;
    }
    auto* shop = b->gameObject().AddComponent<ShopBtn>();
    // One component serves all purchase buttons, and these fields tell them apart: what a press
    // does, for which shop, whether the item is drawn at random, and whether it is paid with a
    // video or coins. The defaults of this function suit the projectile shop, so character buttons
    // must pass their target explicitly.
    shop->behaviour = behaviour;
    shop->target = target;
    shop->isRandom = isRandom;
    shop->rewardedBtn = rewarded;
    shop->priceTxt = price;
    // Named after the button ("Unlock Video Button" -> "Unlock Video Unavailable") so scripts
    // can wait for a video.
    std::string cover = name.substr(0, name.rfind(" Button")) + " Unavailable";
    // Only the last " Button" is cut off, along with anything after it. A name without it is kept
    // whole, because rfind then returns npos and substr takes the full string, and the suffix is
    // simply added.
    shop->unavailableImg = Unavailable(*b, size, cover);
    return shop;
}

// The grid's sample button: a live skin on a coloured face, tier stars, a lock badge, the
// rewarded-video progress and a spark burst.
UIProjectileBtn* SampleButton(Transform& page) {
    // Sized for the 3 x 3 page: with steps of 294 x 278 the buttons stand 22 units apart across
    // and 16 down, and the grid measures 860 x 818 inside a 900 x 850 page. Change this together
    // with the page's cellStep.
    const Vector2 size{272, 262};
    UIBuilder::ButtonStyle style;
    style.color = OwnedFace();
    Button* b = UIBuilder::CreateButton("Sample Button", page, "", kShopCenter, size, {}, style);
    b->pressedScale = 0.94f;
    auto* btn = b->gameObject().AddComponent<UIProjectileBtn>();
    btn->baseColor = OwnedFace();
    btn->lockedColor = LockedFace();
    btn->selectedColor = SelectedFace();
    // Must agree with the "0/3" passed to LockAndProgress below, which is what the counter reads
    // until it is first updated.
    btn->rewardedToWatch = 3;
    // A soft spot behind the model lifts it off the face.
    Picture(b->transform(), "Spot", "glow", Color::White().WithAlpha(0.55f), kShopCenter,
            {230, 200}, {0, 34});
    auto* model = UIBuilder::CreateRect("Skin", b->transform(), kShopCenter, {236, 186}, {0, 36})
                      ->gameObject()
                      .AddComponent<UIModel>();
    // The model covers most of the button's face, so it has to let presses through to the button.
    model->raycastTarget = false;
    model->zoom = 1.15f;
    model->modelRotation = {-18.0f, 35.0f, 0.0f};
    btn->skinView = model;
    btn->starContainer = StarRow(b->transform(), "Stars", 62, 2, kShopBottom, {0, 56});
    LockAndProgress(*btn, b->transform(), 50.0f, MainStyle::Blue(), "0/3");
    return btn;
}

// A round arrow that turns the pager one page.
Button* PageArrow(Transform& parent, const std::string& name, bool next, ScrollSnap* snap) {
    UIBuilder::ButtonStyle style;
    style.color = MainStyle::Blue();
    style.icon = "arrow";
    Button* b =
        UIBuilder::CreateButton(name, parent, "", next ? Vector2{1, 0.5f} : Vector2{0, 0.5f},
                                {104, 112}, {next ? 10.0f : -10.0f, 0}, style);
    b->gameObject().AddComponent<JuicyButton>();
    // Both arrows share one sprite, which points right, so the one for the previous page turns its
    // icon half round. Only the icon turns; the button's face and shadow keep their upright look.
    if (!next)
        if (Transform* icon = b->transform().Find("Icon")) icon->SetLocalEulerAngles({0, 0, 180});
    // The call goes to the pager's own object, not to the UIManager, so each screen's arrows turn
    // only that screen's pager. The method names are strings and have to match those ScrollSnap
    // offers; a failed binding is logged and the arrow stays without an action.
    if (!b->onClick.bound.AddCall(&snap->gameObject(), "ScrollSnap",
                                  next ? "NextScreen" : "PreviousScreen"))
        Log::Error("shop screens: cannot bind the page arrows to ScrollSnap");
    return b;
}

// One dot per page under the pager, the shown one lit.
void PageDots(Transform& panel, ScrollSnap* snap) {
    auto* dots = UIBuilder::CreateRect("Page Dots", panel, kShopBottom, {400, 30}, {0, 4})
                     ->gameObject()
                     .AddComponent<PagerDots>();
    // The dots read the page count from this pager each frame, so nothing needs to be created or
    // counted here, even though only the sample page exists at this point.
    dots->pager = snap;
    dots->litColor = MainStyle::Blue();
    dots->dimColor = MainStyle::Ink().WithAlpha(0.25f);
}

// The two shops' tabs at the top of each screen, the screen's own one lit.
Button* Tab(Transform& parent, const std::string& name, const std::string& label, bool lit,
            float x) {
    UIBuilder::ButtonStyle style;
    style.color = lit ? MainStyle::Orange() : MainStyle::Steel();
    Button* b = UIBuilder::CreateButton(name, parent, label, kShopTop, {230, 112}, {x, -28}, style);
    // CreateButton makes the label, so it is looked up by name to let it shrink between 48 and 26;
    // if it is not found, the tab simply keeps the text settings it was created with.
    if (Transform* t = b->transform().Find("Label"))
        if (auto* text = t->gameObject().GetComponent<Text>()) {
            text->bestFit = true;
            text->maxSize = 48;
            text->minSize = 26;
        }
    // The lit tab stands for the screen already open, so it gets no press animation, and Tabs
    // binds no call to it either.
    if (!lit) b->gameObject().AddComponent<JuicyButton>();
    return b;
}

// Makes both tabs for one screen and binds only the one that leads to the other shop. The lit tab
// has a different name, so "Items Tab" and "Heroes Tab" each name the pressable one alone. At x =
// -185 and 55 the 230-wide tabs stand 10 units apart, left of centre and away from the wallet in
// the top right corner.
void Tabs(Transform& root, bool characters, ShopScreens::Parts& parts) {
    Button* items =
        Tab(root, characters ? "Items Tab" : "Items Tab Lit", "ITEMS", !characters, -185);
    Button* heroes =
        Tab(root, characters ? "Heroes Tab Lit" : "Heroes Tab", "HEROES", characters, 55);
    if (characters) {
        BindUI(items, parts, "OpenProjectileShop");
    } else {
        BindUI(heroes, parts, "OpenCharacterShop");
        // Only the projectile screen's Heroes tab is kept, since it is the one that opens the
        // character shop; the lit tab on the character screen is not stored.
        parts.characterShopTab = &heroes->gameObject();
    }
}

// Fills the projectile half of Parts, from top to bottom: tabs, preview, purchase buttons, pages.
// The uiManager in Parts must be set already, because the tabs bind to it.
void BuildProjectileScreen(Transform& area, ShopScreens::Parts& parts) {
    RectTransform* screen = UIBuilder::CreateStretched("Projectile Shop Screen", area);
    parts.projectileShopScreen = &screen->gameObject();
    Transform& root = screen->transform();
    Tabs(root, false, parts);

    // The preview: the selected kind turning on a sunburst, its stars under it.
    UIBuilder::CreateImage("Preview Shadow", root, "shadow", Color(0, 0, 0, 0.3f), kShopTop,
                           {1000, 470}, {0, -184})
        ->raycastTarget = false;
    Image* panel = Picture(root, "Preview Panel", "panel", MainStyle::Paper(), kShopTop, {940, 410},
                           {0, -170});
    Image* rays = Picture(panel->transform(), "Rays", "", MainStyle::Gold().WithAlpha(0.45f),
                          kShopCenter, {520, 520}, {0, 40});
    rays->sprite = MainSprites::Get("rays");
    rays->gameObject().AddComponent<LoopMotion>()->spin = 14.0f;
    // The container groups the model and the large padlock, so both can be shown or hidden
    // together. The stars, the rays and the sparks hang on the panel instead and are not affected
    // by it.
    RectTransform* container = UIBuilder::CreateRect("Preview Container", panel->transform(),
                                                     kShopCenter, {500, 300}, {0, 50});
    parts.projectilePreviewContainer = &container->gameObject();
    RectTransform* skins = UIBuilder::CreateStretched("Skin Container", container->transform());
    auto* preview = UIBuilder::CreateStretched("Preview Model", skins->transform())
                        ->gameObject()
                        .AddComponent<UIModel>();
    preview->raycastTarget = false;
    preview->rotationSpeed = 30.0f;
    preview->zoom = 1.1f;
    preview->modelRotation = {-15.0f, 30.0f, 0.0f};
    parts.projectileSkinContainer = &skins->gameObject();
    Image* lockDisc = Picture(container->transform(), "Lock", "circle_lip", MainStyle::Ink(),
                              kShopCenter, {240, 255});
    Picture(lockDisc->transform(), "Icon", "lock", Color::White(), kShopCenter, {140, 140}, {0, 8});
    parts.projectileLockImg = &lockDisc->gameObject();
    parts.projectilePreviewStarContainer =
        StarRow(panel->transform(), "Preview Stars", 88, 10, kShopBottom, {0, 36});
    parts.projectileUpgradeFX = Sparks(panel->transform(), "Upgrade FX", 6.0f, 40);
    // Raises the burst from the panel's centre to the centre of the rays, 40 units up, so the
    // sparks come out from behind the model and not from the stars below.
    parts.projectileUpgradeFX->transform().SetLocalPosition({0, 40, 0});

    // The purchase pairs under the preview: unlock (locked kinds) or upgrade (owned ones).
    const float pairY = -690;
    // The unlock and upgrade pairs occupy the same place, so just one of them may be active at a
    // time. The unlock pair starts visible and the upgrade pair is switched off after it is
    // filled.
    RectTransform* unlock =
        UIBuilder::CreateRect("Unlock Buttons", root, kShopTop, {960, 180}, {0, pairY});
    parts.unlockProjectileBtn = &unlock->gameObject();
    // All four buttons go into one list, whichever pair they belong to, in the order unlock by
    // coins, unlock by video, upgrade by coins, upgrade by video. Wire keeps that order.
    parts.projectileBtns.push_back(ActionButton(unlock->transform(), "Unlock Coins Button",
                                                "UNLOCK", false, ShopBtn::Behaviours::Unlock,
                                                MainStyle::Green(), {-240, 0}));
    parts.projectileBtns.push_back(ActionButton(unlock->transform(), "Unlock Video Button",
                                                "UNLOCK", true, ShopBtn::Behaviours::Unlock,
                                                MainStyle::Blue(), {240, 0}));
    RectTransform* upgrade =
        UIBuilder::CreateRect("Upgrade Buttons", root, kShopTop, {960, 180}, {0, pairY});
    parts.upgradeProjectileBtns = &upgrade->gameObject();
    parts.projectileBtns.push_back(ActionButton(upgrade->transform(), "Upgrade Coins Button",
                                                "UPGRADE", false, ShopBtn::Behaviours::Upgrade,
                                                MainStyle::Orange(), {-240, 0}));
    parts.projectileBtns.push_back(ActionButton(upgrade->transform(), "Upgrade Video Button",
                                                "UPGRADE", true, ShopBtn::Behaviours::Upgrade,
                                                MainStyle::Purple(), {240, 0}));
    upgrade->gameObject().SetActive(false);

    // The pages: a pager of 3 x 3 grids on a panel, arrows at its sides.
    const Vector2 pageSize{900, 850};
    UIBuilder::CreateImage("Pages Shadow", root, "shadow", Color(0, 0, 0, 0.3f), kShopBottom,
                           {1040, 940}, {0, -6})
        ->raycastTarget = false;
    Image* pagesPanel = Picture(root, "Pages Panel", "panel", Color::FromHex("#DCE6F2"),
                                kShopBottom, {980, 880}, {0, 20});
    const float spacing = 80.0f;
    ScrollSnap* snap = UIBuilder::CreateScrollSnap("Pages", pagesPanel->transform(), kShopCenter,
                                                   pageSize, {0, 6}, spacing);
    parts.projectileShopScrollSnap = snap;
    // The pages belong under the pager's content, not under the pager itself. It is used here
    // without a check, so CreateScrollSnap has to return a pager whose content is already set.
    RectTransform* content = snap->content.Get();
    parts.projectileShopContentLayoutGroup =
        content->gameObject().GetComponent<HorizontalLayoutGroup>();
    // A single page with a single button is built as the sample. Its columns, rows and cell step
    // describe the full grid, here nine cells to a page.
    RectTransform* page = UIBuilder::CreateRect("Page", content->transform(), {0, 0.5f}, pageSize);
    auto* pageComp = page->gameObject().AddComponent<UIProjectileShopPage>();
    pageComp->columns = 3;
    pageComp->rows = 3;
    pageComp->cellStep = {294, 278};
    parts.sampleProjectilShopPage = pageComp;
    SampleButton(page->transform());
    PageArrow(pagesPanel->transform(), "Previous Page Button", false, snap);
    PageArrow(pagesPanel->transform(), "Next Page Button", true, snap);
    PageDots(pagesPanel->transform(), snap);
}

// The character grid's sample button: a live model on a coloured face, a lock badge, the
// rewarded-video progress of a rewarded-only kind and a spark burst.
UICharacterBtn* SampleCharacterButton(Transform& page) {
    // Taller than the projectile button to suit a standing figure, hence two rows and not three:
    // with steps of 294 x 392 the grid measures 860 x 732 inside the 900 x 850 page.
    const Vector2 size{272, 340};
    UIBuilder::ButtonStyle style;
    style.color = OwnedFace();
    Button* b =
        UIBuilder::CreateButton("Sample Character Button", page, "", kShopCenter, size, {}, style);
    b->pressedScale = 0.94f;
    auto* btn = b->gameObject().AddComponent<UICharacterBtn>();
    btn->baseColor = OwnedFace();
    btn->lockedColor = LockedFace();
    btn->selectedColor = SelectedFace();
    // Goes with the "0/2" passed to LockAndProgress below; change both together.
    btn->rewardedToWatch = 2;
    Picture(b->transform(), "Spot", "glow", Color::White().WithAlpha(0.55f), kShopCenter,
            {240, 280}, {0, 20});
    auto* model = UIBuilder::CreateRect("Skin", b->transform(), kShopCenter, {250, 300}, {0, 22})
                      ->gameObject()
                      .AddComponent<UIModel>();
    model->raycastTarget = false;
    // People face +Z, away from the stage camera: turned to face the player, a little aside.
    model->modelRotation = {-6.0f, 200.0f, 0.0f};
    model->zoom = 1.25f;
    btn->skinView = model;
    LockAndProgress(*btn, b->transform(), 40.0f, MainStyle::Purple(), "0/2");
    return btn;
}

// Mirrors the projectile screen for characters, which have no tier stars: the preview container is
// taller (380 against 300) and centred, and the rays and sparks stay at the panel's centre.
void BuildCharacterScreen(Transform& area, ShopScreens::Parts& parts) {
    RectTransform* screen = UIBuilder::CreateStretched("Character Shop Screen", area);
    parts.characterShopScreen = &screen->gameObject();
    Transform& root = screen->transform();
    Tabs(root, true, parts);

    UIBuilder::CreateImage("Preview Shadow", root, "shadow", Color(0, 0, 0, 0.3f), kShopTop,
                           {1000, 470}, {0, -184})
        ->raycastTarget = false;
    Image* panel = Picture(root, "Preview Panel", "panel", MainStyle::Paper(), kShopTop, {940, 410},
                           {0, -170});
    Image* rays = Picture(panel->transform(), "Rays", "", MainStyle::Purple().WithAlpha(0.3f),
                          kShopCenter, {520, 520}, {0, 0});
    rays->sprite = MainSprites::Get("rays");
    rays->gameObject().AddComponent<LoopMotion>()->spin = 14.0f;
    RectTransform* container = UIBuilder::CreateRect("Character Preview Container",
                                                     panel->transform(), kShopCenter, {500, 380});
    parts.characterPreviewContainer = &container->gameObject();
    RectTransform* skins =
        UIBuilder::CreateStretched("Character Skin Container", container->transform());
    auto* preview = UIBuilder::CreateStretched("Character Preview Model", skins->transform())
                        ->gameObject()
                        .AddComponent<UIModel>();
    preview->raycastTarget = false;
    preview->rotationSpeed = 25.0f;
    // Half a turn brings the figure round to face the player squarely, where the grid's models
    // stand 20 degrees further aside; rotationSpeed then turns it from there.
    preview->modelRotation = {-6.0f, 180.0f, 0.0f};
    preview->zoom = 1.05f;
    parts.characterSkinContainer = &skins->gameObject();
    Image* lockDisc = Picture(container->transform(), "Character Lock", "circle_lip",
                              MainStyle::Ink(), kShopCenter, {240, 255});
    Picture(lockDisc->transform(), "Icon", "lock", Color::White(), kShopCenter, {140, 140}, {0, 8});
    parts.characterLockImg = &lockDisc->gameObject();
    parts.characterUpgradeFX = Sparks(panel->transform(), "Character Upgrade FX", 6.0f, 40);

    const float pairY = -690;
    // The random pair and the single button share one place, as the two pairs do on the other
    // screen, so only one may be active. The random pair starts visible. The single button sits
    // alone at the centre and is paid with a video only.
    RectTransform* pair =
        UIBuilder::CreateRect("Random Unlock Buttons", root, kShopTop, {960, 180}, {0, pairY});
    parts.unlockCharacterBtns = &pair->gameObject();
    parts.characterBtns.push_back(ActionButton(
        pair->transform(), "Random Coins Button", "RANDOM", false, ShopBtn::Behaviours::Unlock,
        MainStyle::Green(), {-240, 0}, ShopBtn::Targets::Characters, true));
    parts.characterBtns.push_back(ActionButton(pair->transform(), "Random Video Button", "RANDOM",
                                               true, ShopBtn::Behaviours::Unlock, MainStyle::Blue(),
                                               {240, 0}, ShopBtn::Targets::Characters, true));
    RectTransform* single =
        UIBuilder::CreateRect("Skin Unlock Button", root, kShopTop, {960, 180}, {0, pairY});
    parts.unlockCharacterBtn = &single->gameObject();
    parts.characterBtns.push_back(ActionButton(
        single->transform(), "Skin Video Button", "UNLOCK", true, ShopBtn::Behaviours::Unlock,
        MainStyle::Purple(), {0, 0}, ShopBtn::Targets::Characters, false));
    single->gameObject().SetActive(false);

    const Vector2 pageSize{900, 850};
    UIBuilder::CreateImage("Pages Shadow", root, "shadow", Color(0, 0, 0, 0.3f), kShopBottom,
                           {1040, 940}, {0, -6})
        ->raycastTarget = false;
    Image* pagesPanel = Picture(root, "Pages Panel", "panel", Color::FromHex("#E4DCF2"),
                                kShopBottom, {980, 880}, {0, 20});
    ScrollSnap* snap = UIBuilder::CreateScrollSnap("Character Pages", pagesPanel->transform(),
                                                   kShopCenter, pageSize, {0, 6}, 80.0f);
    parts.characterShopScrollSnap = snap;
    RectTransform* content = snap->content.Get();
    parts.characterShopContentLayoutGroup =
        content->gameObject().GetComponent<HorizontalLayoutGroup>();
    RectTransform* page =
        UIBuilder::CreateRect("Character Page", content->transform(), {0, 0.5f}, pageSize);
    auto* pageComp = page->gameObject().AddComponent<UICharacterShopPage>();
    pageComp->columns = 3;
    pageComp->rows = 2;
    pageComp->cellStep = {294, 392};
    parts.sampleCharacterShopPage = pageComp;
    SampleCharacterButton(page->transform());
    PageArrow(pagesPanel->transform(), "Previous Character Page Button", false, snap);
    PageArrow(pagesPanel->transform(), "Next Character Page Button", true, snap);
    PageDots(pagesPanel->transform(), snap);
    // Both screens fill the same area, so this one is switched off once complete and the
    // projectile screen is left as the one that shows.
    screen->gameObject().SetActive(false);
}

}  // namespace

// Creates the whole shop and returns its pieces; the UIManager's fields stay untouched until Wire
// is called with the result. Each call makes a new canvas, so it is meant to run once per scene.
ShopScreens::Parts ShopScreens::Build(GameObject& uiManager) {
    Parts parts;
    // Has to come before the screens are built: BindUI reads it for the tabs and the close button,
    // and would log an error and bind nothing if it were null.
    parts.uiManager = &uiManager;
    parts.shopCanvas = UIBuilder::CreateCanvas("Shop Canvas", 5);
    RectTransform* shopUI = UIBuilder::CreateStretched("Shop UI", parts.shopCanvas->transform());
    parts.shopUI = &shopUI->gameObject();
    Image* bg = UIBuilder::CreateImage("Backdrop", shopUI->transform(), "", Color::White(),
                                       kShopCenter, {0, 0});
    // The backdrop fills the whole shop and is a sibling of the safe area, not a child, so its
    // gradient still reaches the screen's edges where the controls are held back from them.
    bg->rectTransform()->Stretch();
    bg->sprite = MainSprites::Get("backdrop");
    RectTransform* safe = UIBuilder::CreateStretched("Safe Area", shopUI->transform());
    safe->gameObject().AddComponent<PellmarkTools::Menus::Utils::SafeArea>();

    BuildProjectileScreen(safe->transform(), parts);
    BuildCharacterScreen(safe->transform(), parts);

    // The top bar: the wallet, the title and the way out.
    Image* wallet =
        Picture(safe->transform(), "Shop Wallet", "pill", MainStyle::Ink().WithAlpha(0.55f),
                kShopTopRight, {270, 96}, {-36, -34});
    Picture(wallet->transform(), "Coin", "coin", Color::White(), {0, 0.5f}, {124, 124}, {-44, 0});
    Text* coins = ShopLabel(wallet->transform(), "Coins", "0", 62, {0, 0.5f}, {170, 96}, {88, 3});
    // Left alignment keeps the first digit beside the coin as the amount grows, where a centred
    // text would shift with each new digit.
    coins->alignment = TextAnchor::MiddleLeft;
    parts.shopCoinTxt = coins;
    UIBuilder::ButtonStyle close;
    close.color = MainStyle::Red();
    close.icon = "cross";
    parts.closeButton = UIBuilder::CreateButton("Close Shop Button", safe->transform(), "",
                                                kShopTopLeft, {124, 132}, {40, -22}, close);
    parts.closeButton->gameObject().AddComponent<JuicyButton>();
    BindUI(parts.closeButton, parts, "CloseShops");
    // Hidden through its root only after everything is in place. The projectile screen keeps its
    // own active state, so switching the root on is enough to bring it up.
    shopUI->gameObject().SetActive(false);
    return parts;
}

// Copies every piece from Build into the matching UIManager field; a new entry in Parts reaches
// the game only if it gets a line here. The two button lists are cleared before they are filled,
// so wiring again replaces the old entries and does not add duplicates.
void ShopScreens::Wire(UIManager& pUI, const Parts& p) {
    pUI.ShopUI = p.shopUI;
    pUI.shopCoinTxt = p.shopCoinTxt;
    pUI.projectileShopScreen = p.projectileShopScreen;
    pUI.projectileBtns.clear();
    for (ShopBtn* b : p.projectileBtns) pUI.projectileBtns.emplace_back(b);
    pUI.projectileShopScrollSnap = p.projectileShopScrollSnap;
    pUI.sampleProjectilShopPage = p.sampleProjectilShopPage;
    pUI.projectileShopContentLayoutGroup = p.projectileShopContentLayoutGroup;
    pUI.projectileUpgradeFX = p.projectileUpgradeFX;
    pUI.projectilePreviewContainer = p.projectilePreviewContainer;
    pUI.projectilePreviewStarContainer = p.projectilePreviewStarContainer;
    pUI.projectileLockImg = p.projectileLockImg;
    pUI.projectileSkinContainer = p.projectileSkinContainer;
    pUI.unlockProjectileBtn = p.unlockProjectileBtn;
    pUI.upgradeProjectileBtns = p.upgradeProjectileBtns;
    pUI.characterShopScreen = p.characterShopScreen;
    pUI.characterBtns.clear();
    for (ShopBtn* b : p.characterBtns) pUI.characterBtns.emplace_back(b);
    pUI.characterShopScrollSnap = p.characterShopScrollSnap;
    pUI.sampleCharacterShopPage = p.sampleCharacterShopPage;
    pUI.characterShopContentLayoutGroup = p.characterShopContentLayoutGroup;
    pUI.characterUpgradeFX = p.characterUpgradeFX;
    pUI.characterPreviewContainer = p.characterPreviewContainer;
    pUI.characterLockImg = p.characterLockImg;
    pUI.characterSkinContainer = p.characterSkinContainer;
    pUI.unlockCharacterBtn = p.unlockCharacterBtn;
    pUI.unlockCharacterBtns = p.unlockCharacterBtns;
    pUI.characterShopTab = p.characterShopTab;
    pUI.starFull = UISprites::Get("star");
    pUI.starEmpty = MainSprites::Get("star_empty");
    // The phone layout (9:16) is the reference; a 3:4 tablet shows it a little smaller so the
    // taller panels keep clear of the edges, with the screen widened to match.
    pUI.shopIphoneRatio = 9.0f / 16.0f;
    pUI.shopIpadRatio = 3.0f / 4.0f;
    pUI.shopIphoneScale = 1.0f;
    // At this scale the 980-wide pages panel measures about 941 units and a 450-wide purchase
    // button 432.
    pUI.shopIpadScale = 0.96f;
    pUI.shopIphoneRectTransformSize = {0.0f, 0.0f};
    pUI.shopIpadRectTransformSize = {30.0f, 0.0f};
}
