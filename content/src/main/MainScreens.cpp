/*
 * Builds the game's UI in code on two canvases: an input canvas at sorting order -10 with the
 * touch surface, and a main canvas at 0 that holds the screens. Build stores the two manager
 * objects in a Parts struct and passes it through one builder per screen; each hangs its elements
 * on the main canvas and records the pointers that later wiring needs. Small helpers make the
 * repeated pieces, and the Bind helpers attach presses to manager methods by name. Order counts
 * throughout, since a later sibling lies over an earlier one.
 */
#include "content/src/main/MainScreens.h"

#include <cmath>
#include <functional>
#include <string>

#include "content/src/main/LevelMapFocus.h"
#include "content/src/main/LoopMotion.h"
#include "content/src/main/MainSprites.h"
#include "content/src/main/MainStyle.h"
#include "content/src/main/PopIn.h"
#include "content/src/main/ShowGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISprites.h"
#include "game/flow/GameManager.h"
#include "game/screens/ClaimRVBtn.h"
#include "game/screens/CoinShower.h"
#include "game/screens/DropDownMenu.h"
#include "game/screens/JuicyButton.h"
#include "game/screens/JuicyToggle.h"
#include "game/screens/LevelDisplay.h"
#include "game/screens/UIManager.h"
#include "toolkit/menus/SafeArea.h"
#include "toolkit/tween_presets/TweenScale.h"

namespace {

using SafeArea = PellmarkTools::Menus::Utils::SafeArea;

// Anchors are fractions of the parent, x from the left and y from the bottom, so {0.5, 1} is the
// middle of the top edge. Offsets from a top or right anchor are therefore negative when they move
// an element inwards.
constexpr Vector2 kCenter{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
// The angles here are in degrees while std::sin and std::cos take radians; 42 degrees becomes
// about 0.733.
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Binds the button's press to a method of the target's component (a call the scene file keeps
// and a maker can change there).
void Bind(Button* button, GameObject* target, const char* component, const char* method) {
    // The null test comes first, so AddCall is not reached without a target. A binding that fails
    // is logged with its component and method, and the build goes on with the button in place but
    // without that call.
    if (!target || !button->onClick.bound.AddCall(target, component, method))
        Log::Error(std::string("main screens: cannot bind a press to ") + component + "." + method);
}

// Relies on parts.uiManager, which Build sets before it makes any screen.
void BindUI(Button* button, const MainScreens::Parts& parts, const char* method) {
    Bind(button, parts.uiManager, "UIManager", method);
}

// The counterpart for the GameManager object. Try Again and After Claim use it, both for Reset.
void BindGame(Button* button, const MainScreens::Parts& parts, const char* method) {
    Bind(button, parts.gameManager, "GameManager", method);
}

Text* Label(Transform& parent, const std::string& name, const std::string& text, float size,
            Vector2 anchor, Vector2 box, Vector2 at = {}) {
    Text* t = UIBuilder::CreateText(name, parent, text, size, anchor, box, at);
    // Keeps a label on one line. Callers whose text can outgrow its box turn on bestFit as well.
    t->wrap = false;
    return t;
}

// A label in dark ink without outline, for text on light panels.
Text* InkLabel(Transform& parent, const std::string& name, const std::string& text, float size,
               Vector2 anchor, Vector2 box, Vector2 at = {}) {
    Text* t = Label(parent, name, text, size, anchor, box, at);
    t->color = MainStyle::Ink();
    t->outlineWidth = 0.0f;
    t->shadowOffset = {};
    return t;
}

// A screen root stretched over the canvas, with its content area inside the safe area.
RectTransform* Screen(Transform& canvas, const std::string& name, RectTransform** safe) {
    // The root spans the whole canvas and carries backdrops, while the safe area inside it carries
    // the content. The safe area is the root's first child, so a caller that adds a backdrop to
    // the root afterwards has to move it to index 0 to get it under the content. The area comes
    // back through the safe parameter, which must not be null.
    RectTransform* root = UIBuilder::CreateStretched(name, canvas);
    RectTransform* area = UIBuilder::CreateStretched("Safe Area", root->transform());
    area->gameObject().AddComponent<SafeArea>();
    *safe = area;
    return root;
}

// A full-screen translucent ink backdrop that keeps touches from reaching what is under it.
Image* Backdrop(Transform& parent, float alpha) {
    RectTransform* rt = UIBuilder::CreateStretched("Backdrop", parent);
    // raycastTarget is left alone here, unlike on the decorative images, because this one is meant
    // to take touches.
    auto* img = rt->gameObject().AddComponent<Image>();
    img->color = MainStyle::Ink().WithAlpha(alpha);
    return img;
}

// An empty icon leaves the button with its label only. Passing false for juicy leaves out the
// JuicyButton, as the claim button does, which gets a ClaimRVBtn instead.
Button* MakeButton(Transform& parent, const std::string& name, const std::string& label,
                   Vector2 anchor, Vector2 size, Vector2 at, const Color& color,
                   const std::string& icon = {}, bool juicy = true) {
    UIBuilder::ButtonStyle style;
    style.color = color;
    style.icon = icon;
    Button* b = UIBuilder::CreateButton(name, parent, label, anchor, size, at, style);
    if (juicy) b->gameObject().AddComponent<JuicyButton>();
    return b;
}

// A coloured title plate with a big label.
Image* Ribbon(Transform& parent, const std::string& text, const Color& color, Vector2 anchor,
              Vector2 size, Vector2 at) {
    Image* plate = UIBuilder::CreateImage("Ribbon", parent, "button", color, anchor, size, at);
    plate->raycastTarget = false;
    // An element scales and turns about its pivot, so the centre keeps a plate in place while it
    // pops in.
    plate->rectTransform()->pivot = kCenter;
    // The text is sized from the plate: a plate of 800 by 170 gets font size 85 in a box of 740 by
    // 144.5, raised by 10.2. With bestFit, a title too long for that box shrinks instead of
    // running over the edge.
    Label(plate->transform(), "Title", text, size.y * 0.5f, kCenter,
          {size.x - 60.0f, size.y * 0.85f}, {0.0f, size.y * 0.06f})
        ->bestFit = true;
    return plate;
}

// Makes the element pop in (OutBack) the given seconds after its screen shows.
void Pop(Component& element, float delay) {
    // Takes any component because callers pass images as well as bare rect transforms, and only
    // the game object matters. Delays of 1.6 and 1.9, as on the end screens, let the title lead
    // the next element by 0.3 s.
    element.gameObject().AddComponent<PopIn>()->delay = delay;
}

// A light rounded panel on a soft shadow.
Image* Panel(Transform& parent, const std::string& name, Vector2 size, Vector2 at) {
    // The shadow is a sibling made before the panel, so it lies underneath. It is 90 units larger
    // each way and 14 lower: a 900 by 660 panel at {0, 40} gets a 990 by 750 shadow at {0, 26}.
    UIBuilder::CreateImage(name + " Shadow", parent, "shadow", Color(0, 0, 0, 0.35f), kCenter,
                           {size.x + 90.0f, size.y + 90.0f}, {at.x, at.y - 14.0f})
        ->raycastTarget = false;
    // Returned without raycastTarget being cleared, unlike its shadow.
    Image* p = UIBuilder::CreateImage(name, parent, "panel", MainStyle::Paper(), kCenter, size, at);
    return p;
}

// A round settings button drawn by one sprite (face and icon together), so a JuicyToggle can
// flip the whole face between its on and off look.
JuicyToggle* ToggleButton(Transform& parent, const std::string& name, const std::string& on,
                          const std::string& off, Vector2 size) {
    // Put together by hand instead of through UIBuilder::CreateButton, which is why the target
    // graphic is set explicitly below. The press is left to the caller to bind.
    RectTransform* rt = UIBuilder::CreateRect(name, parent, kCenter, size);
    auto* img = rt->gameObject().AddComponent<Image>();
    // The face starts with its on look; the toggle below holds both sprites to choose from.
    img->sprite = MainSprites::Get(on);
    auto* b = rt->gameObject().AddComponent<Button>();
    b->targetGraphic = img;
    auto* toggle = rt->gameObject().AddComponent<JuicyToggle>();
    toggle->onSprite = MainSprites::Get(on);
    toggle->offSprite = MainSprites::Get(off);
    return toggle;
}

// Leaves its root active, so the loading screen shows from the start. Build makes it after the HUD
// and the title, which also stay active, and so it covers them.
void BuildLoading(Transform& canvas, MainScreens::Parts& parts) {
    RectTransform* safe = nullptr;
    RectTransform* root = Screen(canvas, "Loading Screen", &safe);
    parts.loadingScreen = &root->gameObject();
    // The backdrop sits under the safe area so it fills the whole screen.
    Image* bg = UIBuilder::CreateImage("Background", root->transform(), "", Color::White(), kCenter,
                                       {0, 0});
    // Fits the image to the root, which makes the zero size given at its creation irrelevant.
    bg->rectTransform()->Stretch();
    bg->sprite = MainSprites::Get("backdrop");
    // The image was added after the safe area; without this move it would hide the chunks, the
    // logo and the gauge.
    bg->transform().SetSiblingIndex(0);
    // Chunky tumbling debris around the logo.
    struct Chunk {
        Vector2 at;
        float size;
        // Starting tilt in degrees about the view axis.
        float angle;
        Color color;
        // Degrees per second for LoopMotion. The sign sets the direction, and the mix of signs
        // keeps the chunks from turning all one way.
        float spin;
    };
    const Chunk chunks[] = {{{-320, 560}, 170, 18, MainStyle::Orange(), 24},
                            {{340, 470}, 130, -25, MainStyle::Gold(), -30},
                            {{-390, -60}, 110, 40, MainStyle::Red(), 36},
                            {{380, -190}, 150, 10, MainStyle::Green(), -20},
                            {{-300, -520}, 120, -12, MainStyle::Purple(), 28},
                            {{300, -640}, 100, 30, MainStyle::Blue(), -40}};
    for (const Chunk& c : chunks) {
        // Chunks are a little taller than wide: size 170 gives 170 by 187.
        Image* chunk = UIBuilder::CreateImage("Chunk", safe->transform(), "button", c.color,
                                              kCenter, {c.size, c.size * 1.1f}, c.at);
        chunk->raycastTarget = false;
        // Set before LoopMotion is added, because the motion starts from the pose it finds when it
        // is enabled and spins on from this angle.
        chunk->transform().SetLocalEulerAngles({0, 0, c.angle});
        chunk->gameObject().AddComponent<LoopMotion>()->spin = c.spin;
    }
    Text* logo = Label(safe->transform(), "Logo", "RUBBLE", 230, kCenter, {1000, 280}, {0, 260});
    logo->color = MainStyle::Gold();
    logo->outlineColor = MainStyle::Ink();
    logo->outlineWidth = 18.0f;
    logo->shadowOffset = {0, -20};
    logo->shadowColor = MainStyle::Ink().WithAlpha(0.6f);
    logo->transform().SetLocalEulerAngles({0, 0, 4});
    // With the default period of 1 s, the logo swells to 104 % once a second. The tilt above is
    // part of the pose it starts from.
    logo->gameObject().AddComponent<LoopMotion>()->pulse = 0.04f;
    Label(safe->transform(), "Tagline", "SMASH EVERYTHING!", 64, kCenter, {900, 90}, {0, 90});
    Image* track =
        UIBuilder::CreateImage("Loading Gauge", safe->transform(), "pill",
                               MainStyle::Ink().WithAlpha(0.5f), kBottom, {780, 76}, {0, 420});
    track->raycastTarget = false;
    // The fill is 760 by 56 inside a track of 780 by 76, which leaves a rim of 10 units all round.
    Image* fill = UIBuilder::CreateImage("Fill", track->transform(), "", MainStyle::Orange(),
                                         kCenter, {760, 56});
    fill->sprite = MainSprites::Get("bar");
    // A filled image draws only the share given by fillAmount, so the gauge grows without its rect
    // being resized. It starts at 0, that is, empty.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    parts.loadingJaugeFill = fill;
    Label(safe->transform(), "Loading Label", "LOADING...", 56, kBottom, {700, 80}, {0, 520});
}

// Makes one stretched container per step, each with its own glow, hand and hint. Only the screen's
// root goes into Parts, so the steps can be reached just as children of its safe area, in array
// order or by name; keep both when editing them.
void BuildTutorial(Transform& canvas, MainScreens::Parts& parts) {
    RectTransform* safe = nullptr;
    RectTransform* root = Screen(canvas, "Tutorial Screen", &safe);
    parts.tutoScreen = &root->gameObject();
    struct Step {
        const char* name;
        const char* text;
        Vector2 hand;
    };
    // The drag step sweeps the hand sideways, the tap step presses it.
    const Step steps[] = {{"Step Drag", "DRAG TO AIM", {0, -260}},
                          {"Step Tap", "TAP TO THROW", {0, -260}}};
    for (const Step& s : steps) {
        RectTransform* step = UIBuilder::CreateStretched(s.name, safe->transform());
        Image* glow =
            UIBuilder::CreateImage("Glow", step->transform(), "glow",
                                   Color::White().WithAlpha(0.5f), kCenter, {360, 360}, s.hand);
        glow->raycastTarget = false;
        Image* hand = UIBuilder::CreateImage("Hand", step->transform(), "hand", Color::White(),
                                             kCenter, {220, 220}, s.hand);
        hand->raycastTarget = false;
        auto* motion = hand->gameObject().AddComponent<LoopMotion>();
        // Wrapped in a std::string because comparing two const char pointers would compare
        // addresses, not text.
        if (std::string(s.name) == "Step Drag") {
            motion->spin = 0.0f;
            motion->bob = 40.0f;
            motion->period = 1.4f;
        } else {
            // The hand swells to 115 % every 0.8 s.
            motion->pulse = 0.15f;
            motion->period = 0.8f;
        }
        Label(step->transform(), "Hint", s.text, 96, kCenter, {1000, 130}, {0, -60});
        // Each step is off as well as the root, so showing a hint takes two activations: the
        // screen and the step wanted.
        step->gameObject().SetActive(false);
    }
    root->gameObject().SetActive(false);
}

void BuildHud(Transform& canvas, MainScreens::Parts& parts) {
    RectTransform* safe = nullptr;
    RectTransform* root = Screen(canvas, "In Game Screen", &safe);
    // Parts gets the CanvasGroup rather than the object, as it does for the game over and level
    // complete screens, so the whole screen can be faded through one alpha.
    parts.inGameScreen = root->gameObject().AddComponent<CanvasGroup>();

    // The level map: numbered badges on a line, the current one larger, the bonus a star.
    RectTransform* map =
        UIBuilder::CreateRect("Level Map", safe->transform(), kTop, {900, 160}, {0, -178});
    Image* line = UIBuilder::CreateImage("Line", map->transform(), "pill",
                                         MainStyle::Ink().WithAlpha(0.4f), kCenter, {760, 20});
    line->raycastTarget = false;
    // The line is a child of the map next to the badges; without this the layout group would give
    // it a place in the row as if it were a badge.
    line->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    parts.nextLevelBg = &line->gameObject();
    auto* row = map->gameObject().AddComponent<HorizontalLayoutGroup>();
    // At the sample's size, five numbered badges and one bonus badge take 6 x 104 + 5 x 40 = 824
    // of the map's 900 units. A larger badge, gap or bonus interval has to be checked against that
    // width.
    row->spacing = 40.0f;
    row->childAlignment = TextAnchor::MiddleCenter;
    // Takes its colour from the same function as the UIManager's levelDisplaySelectedColor, so the
    // focused badge and the manager agree on it.
    map->gameObject().AddComponent<LevelMapFocus>()->focusColor = MainScreens::LevelSelectedColor();

    const float badge = 104.0f;
    // The one badge made here is the sample the UIManager receives as sampleLevelDisplay.
    RectTransform* slot =
        UIBuilder::CreateRect("Level Display", map->transform(), kCenter, {badge, badge});
    auto* display = slot->gameObject().AddComponent<LevelDisplay>();
    // The image is taller than its square slot, 104 x 136 / 128 = 110.5 units, which keeps the
    // sprite's proportions.
    Image* fill = UIBuilder::CreateImage("Badge", slot->transform(), "circle_lip",
                                         MainScreens::LevelBaseColor(), kCenter,
                                         {badge, badge * 136.0f / 128.0f}, {0, 0});
    fill->raycastTarget = false;
    Text* number = Label(slot->transform(), "Number", "1", badge * 0.5f, kCenter, {badge, badge},
                         {0, badge * 0.06f});
    Image* star = UIBuilder::CreateImage("Star", slot->transform(), "star", Color::White(), kCenter,
                                         {badge * 0.8f, badge * 0.8f}, {0, badge * 0.05f});
    star->raycastTarget = false;
    // Number and star share the slot. The star starts hidden, so the sample shows as an ordinary
    // level.
    star->gameObject().SetActive(false);
    display->leveltxt = number;
    display->fillImg = fill;
    display->starImg = &star->gameObject();
    parts.sampleLevelDisplay = display;

    // The progression gauge under the map, and the remaining-objects label under it.
    Slider* gauge =
        UIBuilder::CreateGauge("Progression Gauge", safe->transform(),
                               MainScreens::GaugeBaseColor(), kTop, {780, 70}, {0, -372});
    // Sets the starting value without raising the slider's change event.
    gauge->SetValueWithoutNotify(0.0f);
    parts.progressionJaugeSlider = gauge;
    // The gauge makes its own fill, so the image to recolour is fetched from the slider's
    // fillRect.
    parts.progressionJaugeFill = gauge->fillRect.Get()->gameObject().GetComponent<Image>();
    Text* remaining = Label(safe->transform(), "Objects Remaining", "0 OBJECTS REMAINING", 50, kTop,
                            {1000, 74}, {0, -456});
    // Hidden from the start; its text is a placeholder until then.
    remaining->gameObject().SetActive(false);
    parts.objectRemainingTxt = remaining;
}

// The coin wallet in the top-left corner: a pill with the coin icon; returns its label.
Text* Wallet(Transform& parent, const std::string& name) {
    // The title screen and the level complete screen both use this. BuildLevelComplete goes from
    // the returned label up to the pill and down to the child named "Coin", so that name and this
    // nesting must stay as they are.
    Image* wallet = UIBuilder::CreateImage(name, parent, "pill", MainStyle::Ink().WithAlpha(0.55f),
                                           kTopLeft, {340, 96}, {92, -52});
    wallet->raycastTarget = false;
    UIBuilder::CreateImage("Coin", wallet->transform(), "coin", Color::White(), {0, 0.5f},
                           {124, 124}, {-44, 0})
        ->raycastTarget = false;
    Text* coins = Label(wallet->transform(), "Coins", "0", 62, {0, 0.5f}, {230, 96}, {96, 3});
    coins->alignment = TextAnchor::MiddleLeft;
    return coins;
}

// Has no backdrop, unlike the game over screen, so a tap beside its buttons can pass through to
// the touch surface on the input canvas.
void BuildTitle(Transform& canvas, MainScreens::Parts& parts) {
    RectTransform* safe = nullptr;
    RectTransform* root = Screen(canvas, "Title Screen", &safe);
    parts.titleScreen = &root->gameObject();

    // The wallet.
    Text* coins = Wallet(safe->transform(), "Wallet");
    // The count can grow long, so the text shrinks to fit its 230 unit box, between sizes 62 and
    // 30.
    coins->bestFit = true;
    coins->maxSize = 62;
    coins->minSize = 30;
    parts.coinTxt = coins;

    // The settings gear folds out the sound, haptics and privacy buttons.
    const Vector2 round{124, 132};
    RectTransform* settings =
        UIBuilder::CreateRect("Settings", safe->transform(), kTopRight, round, {-56, -34});
    // Made before the gear, so the folded buttons lie under it.
    RectTransform* items = UIBuilder::CreateStretched("Items", settings->transform());
    parts.muteToggle = ToggleButton(items->transform(), "Sound Toggle", "toggle_sound_on",
                                    "toggle_sound_off", round);
    // ToggleButton returns the JuicyToggle, so the button is fetched from the same object.
    BindUI(parts.muteToggle->gameObject().GetComponent<Button>(), parts, "OnBtnMute");
    parts.hapticsToggle = ToggleButton(items->transform(), "Haptics Toggle", "toggle_haptics_on",
                                       "toggle_haptics_off", round);
    BindUI(parts.hapticsToggle->gameObject().GetComponent<Button>(), parts, "OnBtnHaptics");
    // Made without an icon, because the shield is one of the MainSprites and is added by hand just
    // below.
    Button* privacy = MakeButton(items->transform(), "Privacy Button", "", kCenter, round, {},
                                 MainStyle::Steel());
    Image* shield = UIBuilder::CreateImage("Icon", privacy->transform(), "", Color::White(),
                                           kCenter, {76, 76}, {0, 8});
    shield->sprite = MainSprites::Get("privacy");
    shield->raycastTarget = false;
    BindUI(privacy, parts, "OnBtnGDPR");
    // Starts hidden; Parts carries the object so that the UIManager can show it.
    privacy->gameObject().SetActive(false);
    parts.gdprBtn = &privacy->gameObject();
    UIBuilder::ButtonStyle gearStyle;
    gearStyle.color = MainStyle::Steel();
    gearStyle.icon = "gear";
    Button* gear = UIBuilder::CreateButton("Settings Button", settings->transform(), "", kCenter,
                                           round, {}, gearStyle);
    auto* menu = settings->gameObject().AddComponent<DropDownMenu>();
    // The menu gets the gear's icon, not the whole button. The lookup relies on CreateButton
    // naming that child "Icon", which it makes because the style has an icon.
    menu->dropDownBtn = gear->transform().Find("Icon");
    menu->itemsContainer = &items->gameObject();
    menu->spaceBetweenItems = 150.0f;
    // One press makes two calls, OnBtnSettings on the UIManager and OnClick on the menu. The menu
    // is added before the second binding, since that one names it as the component on the settings
    // object.
    BindUI(gear, parts, "OnBtnSettings");
    Bind(gear, &menu->gameObject(), "DropDownMenu", "OnClick");
    parts.settingsMenu = menu;
    parts.settingsButton = gear;

    // The hint: a tap anywhere on the room starts the level.
    Text* hint = Label(safe->transform(), "Tap To Play", "TAP TO PLAY", 112, kCenter, {1000, 150},
                       {0, -120});
    hint->outlineWidth = 10.0f;
    hint->shadowOffset = {0, -9};
    // The toolkit's scale preset breathes the hint (107 % at the top, 1.1 s a breath), so a
    // maker tunes it in the scene file like any other preset.
    auto* pulse = hint->gameObject().AddComponent<PellmarkTools::TweenAnimations::TweenScale>();
    pulse->startScale = Vector3::One();
    pulse->endScale = Vector3::One() * 1.07f;
    // This is one direction only. Yoyo plays it back over the same time, so a full breath takes 2
    // x 0.55 = 1.1 s.
    pulse->duration = 0.55f;
    pulse->ease = Ease::InOutSine;
    // -1 repeats without end.
    pulse->loops = -1;
    pulse->loopType = LoopType::Yoyo;
    pulse->playWhenCreated = true;
    Image* hand = UIBuilder::CreateImage("Hand", safe->transform(), "hand", Color::White(), kCenter,
                                         {190, 190}, {40, -300});
    hand->raycastTarget = false;
    auto* bob = hand->gameObject().AddComponent<LoopMotion>();
    bob->bob = 26.0f;
    // The same 1.1 s as the hint's breath, so that hand and text keep one rhythm; change them
    // together.
    bob->period = 1.1f;

    // The shop: a big round button under the wallet, below the level row, its gauge and the
    // makers' DEBUG button.
    UIBuilder::ButtonStyle shopStyle;
    shopStyle.color = MainStyle::Orange();
    shopStyle.icon = "shop";
    Button* shop = UIBuilder::CreateButton("Shop Button", safe->transform(), "", kTopLeft,
                                           {170, 180}, {130, -640}, shopStyle);
    shop->gameObject().AddComponent<JuicyButton>();
    // A label of its own at the button's lower edge; the text given to CreateButton is empty
    // because the icon takes the face.
    Label(shop->transform(), "Label", "SHOP", 40, kBottom, {170, 50}, {0, -16});
    BindUI(shop, parts, "OpenProjectileShop");
    parts.shopButton = shop;

    // Where the cross-promotion square shows, above the banner.
    parts.crossPromoPosition = &UIBuilder::CreateRect("Cross Promo Position", safe->transform(),
                                                      {0, 0}, {240, 240}, {40, 320})
                                    ->gameObject();
}

void BuildGameover(Transform& canvas, MainScreens::Parts& parts) {
    RectTransform* safe = nullptr;
    RectTransform* root = Screen(canvas, "Gameover Screen", &safe);
    // Screen has already added the safe area, so the backdrop is moved to index 0. Left on top, it
    // would cover the title and take the touches meant for the button.
    Backdrop(root->transform(), 0.6f)->transform().SetSiblingIndex(0);
    parts.gameoverScreen = root->gameObject().AddComponent<CanvasGroup>();
    // The screen fades in after 1.5 s; its title and badge pop in as it does.
    Pop(*Ribbon(safe->transform(), "LEVEL FAILED", MainStyle::Red(), kTop, {800, 170}, {0, -330}),
        1.6f);
    Image* badge = UIBuilder::CreateImage("Badge", safe->transform(), "circle_lip",
                                          MainStyle::Red(), kCenter, {300, 319}, {0, 120});
    badge->raycastTarget = false;
    Pop(*badge, 1.9f);
    // A child of the badge, so it pops in along with it and needs no PopIn of its own.
    UIBuilder::CreateImage("Cross", badge->transform(), "cross", Color::White(), kCenter,
                           {180, 180}, {0, 12})
        ->raycastTarget = false;
    Button* retry = MakeButton(safe->transform(), "Try Again Button", "TRY AGAIN", kBottom,
                               {680, 200}, {0, 460}, MainStyle::Orange(), "arrow");
    BindGame(retry, parts, "Reset");
    parts.tryAgainButton = retry;
    // Switched off last, with everything in place. The pop delays count from the moment the screen
    // is shown, not from this build.
    root->gameObject().SetActive(false);
}

// Lays out the reward, the multiplier dial and the buttons that lead on. Claim and No Thanks are
// there from the start, while After Claim waits hidden in Claim's place. The coin layer is made
// early, as soon as its source and target exist, and is moved to the top at the end.
void BuildLevelComplete(Transform& canvas, MainScreens::Parts& parts) {
    RectTransform* safe = nullptr;
    RectTransform* root = Screen(canvas, "Level Complete Screen", &safe);
    Backdrop(root->transform(), 0.62f)->transform().SetSiblingIndex(0);
    parts.levelCompleteScreen = root->gameObject().AddComponent<CanvasGroup>();
    // The screen fades in after 1.5 s; the title, the burst and the reward pop in as it does.
    Pop(*Ribbon(safe->transform(), "LEVEL COMPLETE!", MainStyle::Orange(), kTop, {860, 170},
                {0, -250}),
        1.6f);

    // The coins this level paid, on a slowly turning burst of light.
    Image* rays =
        UIBuilder::CreateImage("Rays", safe->transform(), "", MainStyle::Gold().WithAlpha(0.75f),
                               kTop, {640, 640}, {0, -560});
    rays->sprite = MainSprites::Get("rays");
    rays->raycastTarget = false;
    // The burst spins about its pivot; from the middle it turns in place instead of swinging
    // around its top edge.
    rays->rectTransform()->pivot = kCenter;
    rays->gameObject().AddComponent<LoopMotion>()->spin = 18.0f;
    Pop(*rays, 1.9f);
    // Has the same anchor and offset as the rays, and a centre pivot too, so the coins sit in the
    // middle of the burst. Move both together.
    RectTransform* reward =
        UIBuilder::CreateRect("Reward", safe->transform(), kTop, {560, 170}, {0, -560});
    reward->pivot = kCenter;
    Pop(*reward, 1.9f);
    Image* rewardCoin = UIBuilder::CreateImage("Coin", reward->transform(), "coin", Color::White(),
                                               {0, 0.5f}, {170, 170}, {0, 0});
    rewardCoin->raycastTarget = false;
    Text* gained =
        Label(reward->transform(), "Gained Coins", "+0", 132, {0, 0.5f}, {380, 170}, {190, 6});
    gained->alignment = TextAnchor::MiddleLeft;
    gained->outlineWidth = 12.0f;
    gained->shadowOffset = {0, -10};
    parts.gainedCoinTxt = gained;

    // The wallet the reward pays into: the coins fly there and its count rolls up.
    Text* wallet = Wallet(safe->transform(), "Reward Wallet");
    wallet->bestFit = true;
    wallet->maxSize = 62;
    wallet->minSize = 30;
    RectTransform* flights = UIBuilder::CreateStretched("Coin Flights", safe->transform());
    auto* shower = flights->gameObject().AddComponent<CoinShower>();
    // The flight starts at the coin beside the gained amount and ends at the coin of the wallet
    // above.
    shower->source = rewardCoin->rectTransform();
    // The label's parent is the wallet pill, and its child "Coin" is the icon that Wallet makes.
    shower->target =
        wallet->transform().Parent()->Find("Coin")->gameObject().GetComponent<RectTransform>();
    shower->counter = wallet;
    // Reads the CanvasGroup stored in Parts at the top of this function, so that assignment has to
    // come first.
    shower->screen = parts.levelCompleteScreen;
    parts.rewardCoins = shower;

    // The dial: a fan of x2 / x3 / x4 sectors and the pointer swinging over it.
    const float dialScale = 1.45f;
    const Vector2 dialSize{600 * dialScale, 330 * dialScale};
    // On the unscaled dial, 330 high, the hub lies 34 units above the lower edge, which is about
    // 0.103 of the height. Used as the pivot, it puts the hub itself, not the image's centre, at
    // the given position.
    const float pivotY = 34.0f / 330.0f;
    // Dial, labels and needle are all placed here, so they share one centre.
    const Vector2 hub{0, -200};
    Image* dial = UIBuilder::CreateImage("Dial", safe->transform(), "", Color::White(), kCenter,
                                         dialSize, hub);
    dial->sprite = MainSprites::Get("dial");
    dial->raycastTarget = false;
    dial->rectTransform()->pivot = {0.5f, pivotY};
    RectTransform* labels =
        UIBuilder::CreateRect("Dial Labels", safe->transform(), kCenter, {10, 10}, hub);
    struct Mark {
        // Degrees from straight up, positive to the right.
        float angle;
        const char* text;
        // Font size; the outline is a tenth of it.
        float size;
    };
    // These only write text on the dial. The multiplier is not worked out here, so a changed mark
    // changes the picture and not the reward.
    const Mark marks[] = {
        {-42, "x2", 64}, {-16, "x3", 54}, {0, "x4", 62}, {16, "x3", 54}, {42, "x2", 64}};
    // In canvas units from the hub. The dial reaches about 429 units above the hub (478.5 less
    // 49.3), so the labels stay inside it.
    const float radius = 330.0f;
    for (const Mark& m : marks) {
        // The angle is measured from the vertical, so sine gives x and cosine gives y. The mark at
        // 42 degrees lands at about {221, 245}, and the one at -42 mirrors it at {-221, 245}.
        Vector2 at{std::sin(m.angle * kDegToRad) * radius, std::cos(m.angle * kDegToRad) * radius};
        Text* t = Label(labels->transform(), std::string("Mark ") + m.text, m.text, m.size, kCenter,
                        {160, 100}, at);
        // Mark angles grow clockwise while a positive turn about z runs counter-clockwise, hence
        // the minus. Each label then stands upright along its own spoke.
        t->transform().SetLocalEulerAngles({0, 0, -m.angle});
        t->outlineWidth = m.size * 0.1f;
    }
    Image* needle = UIBuilder::CreateImage("Pointer", safe->transform(), "", Color::White(),
                                           kCenter, {80 * dialScale, 300 * dialScale}, hub);
    needle->sprite = MainSprites::Get("needle");
    needle->raycastTarget = false;
    // Puts the pivot on the needle's own hub, so that turning it swings the tip over the dial.
    // With a centre pivot it would spin like a propeller.
    needle->rectTransform()->pivot = {0.5f, MainSprites::kNeedlePivotY};
    parts.tapTimingPointerImg = &needle->transform();

    // Claim the multiplied reward with a rewarded video.
    Button* claim = MakeButton(safe->transform(), "Claim Button", "", kBottom, {740, 210}, {0, 400},
                               MainStyle::Green(), {}, false);
    Image* video = UIBuilder::CreateImage("Video Icon", claim->transform(), "", Color::White(),
                                          {0, 0.5f}, {150, 150}, {64, 14});
    video->sprite = MainSprites::Get("video");
    video->raycastTarget = false;
    Text* claimLabel =
        Label(claim->transform(), "Claim Label", "CLAIM", 66, kCenter, {300, 100}, {30, 14});
    claimLabel->alignment = TextAnchor::MiddleCenter;
    Text* multiplier =
        Label(claim->transform(), "Multiplier", "x4", 100, {1, 0.5f}, {200, 150}, {-36, 16});
    multiplier->alignment = TextAnchor::MiddleRight;
    multiplier->color = MainStyle::Gold();
    multiplier->outlineWidth = 10.0f;
    parts.claimBtnMultiplicatorTxt = multiplier;
    // As large as the button and the last of its children, so while it is active it hides the
    // icon, label and multiplier beneath it.
    Image* cover = UIBuilder::CreateImage("Unavailable", claim->transform(), "button",
                                          MainStyle::Grey().WithAlpha(0.94f), kCenter, {740, 210});
    cover->raycastTarget = false;
    Label(cover->transform(), "Label", "LOADING VIDEO...", 58, kCenter, {640, 120}, {0, 14});
    auto* rv = claim->gameObject().AddComponent<ClaimRVBtn>();
    rv->unavailableImg = &cover->gameObject();
    parts.claimBtn = &claim->gameObject();
    parts.claimButton = claim;

    // Leave with the base reward.
    Button* noThanks = MakeButton(safe->transform(), "No Thanks Button", "NO THANKS", kBottom,
                                  {460, 136}, {0, 210}, MainStyle::Grey());
    BindUI(noThanks, parts, "OnBtnNoThanks");
    parts.noThxBtn = &noThanks->gameObject();
    parts.noThanksButton = noThanks;

    // After a paid claim: the multiplier won, and the way on.
    Button* after = MakeButton(safe->transform(), "After Claim Button", "BONUS x4", kBottom,
                               {740, 210}, {0, 400}, MainStyle::Green());
    // Reuses the text child that CreateButton makes under the name "Label", so that the multiplier
    // can be written into the button's own label.
    Text* afterLabel = after->transform().Find("Label")->gameObject().GetComponent<Text>();
    afterLabel->fontSize = 92;
    // Raised along with fontSize, so that the upper limit for fitted text does not hold the label
    // below 92.
    afterLabel->maxSize = 92;
    parts.afterRVBtnMultiplicatorTxt = afterLabel;
    BindGame(after, parts, "Reset");
    after->gameObject().SetActive(false);
    parts.afterRVBtn = &after->gameObject();
    parts.afterRVButton = after;
    // The flying coins pass over everything else on the screen.
    flights->transform().SetSiblingIndex(safe->transform().ChildCount() - 1);
    root->gameObject().SetActive(false);
}

void BuildRatingPopup(Transform& canvas, MainScreens::Parts& parts) {
    RectTransform* safe = nullptr;
    RectTransform* root = Screen(canvas, "Rating Popup", &safe);
    Backdrop(root->transform(), 0.6f)->transform().SetSiblingIndex(0);
    // Opens at a level's end, often under a finger still tapping to throw.
    root->gameObject().AddComponent<ShowGuard>();
    parts.ratingPopup = &root->gameObject();
    const Vector2 size{900, 660};
    // A container for panel, shadow and ribbon, so that they pop in as one piece. The backdrop
    // hangs on the root and does not move with them.
    RectTransform* popup = UIBuilder::CreateStretched("Popup", safe->transform());
    Pop(*popup, 0.0f);
    Image* panel = Panel(popup->transform(), "Panel", size, {0, 40});
    Ribbon(panel->transform(), "ENJOYING RUBBLE?", MainStyle::Blue(), kTop, {760, 150}, {0, 40});
    for (int i = 0; i < 5; ++i) {
        // Spreads five stars evenly about the middle: x runs -300, -150, 0, 150, 300.
        float x = static_cast<float>(i - 2) * 150.0f;
        // Bends the row into a shallow arc: y is 96, 110, 126, 110, 96 from left to right.
        float y = 110.0f + (i == 0 || i == 4 ? -14.0f : i == 2 ? 16.0f : 0.0f);
        Image* star = UIBuilder::CreateImage("Star", panel->transform(), "star", Color::White(),
                                             kCenter, {150, 150}, {x, y});
        star->raycastTarget = false;
        // Fans the stars outwards, from 12 degrees on the leftmost through 0 in the middle to -12
        // on the rightmost.
        star->transform().SetLocalEulerAngles({0, 0, static_cast<float>(2 - i) * 6.0f});
    }
    InkLabel(panel->transform(), "Message", "Give us 5 stars if you love smashing!", 44, kCenter,
             {800, 80}, {0, -20});
    Button* rate = MakeButton(panel->transform(), "Rate Button", "RATE", kBottom, {520, 180},
                              {0, 70}, MainStyle::Green(), "star_flat");
    BindUI(rate, parts, "OnBtnRating");
    parts.rateButton = rate;
    UIBuilder::ButtonStyle closeStyle;
    closeStyle.color = MainStyle::Red();
    closeStyle.icon = "cross";
    Button* close = UIBuilder::CreateButton("Close Rating Button", panel->transform(), "",
                                            kTopRight, {116, 124}, {30, 40}, closeStyle);
    close->gameObject().AddComponent<JuicyButton>();
    BindUI(close, parts, "CloseRatingPopup");
    parts.closeRatingButton = close;
    root->gameObject().SetActive(false);
}

// These hang directly on the canvas, without a safe area, so they cover the display to its edges.
// Both start inactive and with alpha 0, so showing one takes an activation as well as a rise in
// alpha.
void BuildOverlays(Transform& canvas, MainScreens::Parts& parts) {
    RectTransform* black = UIBuilder::CreateStretched("Black Screen", canvas);
    parts.blackScreen = black->gameObject().AddComponent<Image>();
    parts.blackScreen->color = Color::FromHex("#15161F").WithAlpha(0.0f);
    black->gameObject().SetActive(false);
    RectTransform* red = UIBuilder::CreateStretched("Red Screen", canvas);
    parts.redScreen = red->gameObject().AddComponent<Image>();
    parts.redScreen->color = MainStyle::Red().WithAlpha(0.0f);
    // While active it spans the whole canvas, and without this it would take the touches meant for
    // what lies below.
    parts.redScreen->raycastTarget = false;
    red->gameObject().SetActive(false);
}

}  // namespace

// These colours are functions so that the builders here and the wiring in MainScene take them from
// one place. This one paints the sample badge and is also the manager's base colour for badges.
Color MainScreens::LevelBaseColor() {
    return MainStyle::Badge();
}
Color MainScreens::LevelSelectedColor() {
    return MainStyle::Orange();
}
Color MainScreens::LevelCompletedColor() {
    return MainStyle::Green();
}
// Given to the gauge when it is made and to the UIManager as its base colour, so the gauge starts
// out in the colour the manager expects.
Color MainScreens::GaugeBaseColor() {
    return MainStyle::Green();
}
Color MainScreens::GaugeCompleteColor() {
    return MainStyle::Gold();
}

// No scene is passed to the canvases, so they land in the active one. The caller has to make its
// scene active first, as MainScene::Build does.
MainScreens::Parts MainScreens::Build(GameObject& uiManager, GameObject& gameManager) {
    Parts parts;
    // Both managers are stored before any screen is built, because BindUI and BindGame read them
    // from Parts.
    parts.uiManager = &uiManager;
    parts.gameManager = &gameManager;
    // The input surface lies under the game's screens: taps that no button takes reach it.
    parts.inputCanvas = UIBuilder::CreateCanvas("Input Canvas", -10);
    parts.touchSurface =
        UIBuilder::CreateTouchSurface("Touch Surface", parts.inputCanvas->transform());
    // Made after the touch surface, so controls placed in it lie above the surface and get their
    // touches first.
    parts.inputArea = UIBuilder::CreateStretched("Safe Area", parts.inputCanvas->transform());
    parts.inputArea->gameObject().AddComponent<SafeArea>();

    parts.mainCanvas = UIBuilder::CreateCanvas("Main Canvas", 0);
    Transform& canvas = parts.mainCanvas->transform();
    // The order of these calls is the stacking order on the canvas. The HUD is at the bottom, the
    // rating popup lies over the end screens, the loading screen hides all of those, and the
    // overlays come last to cover even that. A new screen has to be slotted in accordingly.
    BuildHud(canvas, parts);
    BuildTitle(canvas, parts);
    BuildTutorial(canvas, parts);
    BuildGameover(canvas, parts);
    BuildLevelComplete(canvas, parts);
    BuildRatingPopup(canvas, parts);
    BuildLoading(canvas, parts);
    BuildOverlays(canvas, parts);
    // Parts only points at the scene's objects, so what it holds is of use only as long as they
    // exist.
    return parts;
}
