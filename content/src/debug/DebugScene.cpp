/*
 * Builds the debug tool's scene entirely in code: a small button that opens a console with a main
 * menu and screens for levels, colours and the camera. Build creates the DebugTool component
 * first, because the controls are bound to its methods as they are made. Helpers turn out buttons,
 * fields, sliders and camera rows in one style. Near the end the tool receives pointers to the
 * screens and inputs, the console is hidden and the previously active scene is restored, so
 * control passes to the tool through events.
 */
#include "content/src/debug/DebugScene.h"

#include <iterator>
#include <string>

#include "content/src/main/MainStyle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"
#include "game/debug/DebugTool.h"
#include "toolkit/menus/SafeArea.h"

namespace {

using SafeArea = PellmarkTools::Menus::Utils::SafeArea;

// Anchors are fractions of the parent's box with y pointing up, so a control hung from a top
// anchor needs a negative y offset to move down into its parent.
constexpr Vector2 kDebugCenter{0.5f, 0.5f};
constexpr Vector2 kDebugTop{0.5f, 1.0f};
constexpr Vector2 kDebugBottom{0.5f, 0.0f};
constexpr Vector2 kDebugTopLeft{0.0f, 1.0f};
constexpr Vector2 kDebugLeft{0.0f, 0.5f};

// Console panel size (canvas units): the lower part of the screen, so the room stays in view
// while the camera is tuned.
constexpr Vector2 kPanelSize{1000.0f, 860.0f};

// Connects a click to a method of the tool that takes no arguments. The handler keeps a Ref
// instead of the bare pointer and checks it at each click, so a click that finds no tool does
// nothing.
void Bind(Button* button, DebugTool* tool, void (DebugTool::*op)()) {
    Ref<DebugTool> target(tool);
    button->onClick.Subscribe([target, op] {
        if (DebugTool* t = target.Get()) (t->*op)();
    });
}

Button* DebugButton(Transform& parent, const std::string& name, const std::string& label,
                    Vector2 anchor, Vector2 size, Vector2 at, const Color& color) {
    UIBuilder::ButtonStyle style;
    style.color = color;
    // Scales the label with the button: a height of 124 gives a font size of about 44.6.
    style.fontSize = size.y * 0.36f;
    return UIBuilder::CreateButton(name, parent, label, anchor, size, at, style);
}

Text* DebugInkLabel(Transform& parent, const std::string& name, const std::string& text, float size,
                    Vector2 anchor, Vector2 box, Vector2 at = {}) {
    Text* t = UIBuilder::CreateText(name, parent, text, size, anchor, box, at);
    t->wrap = false;
    t->color = MainStyle::Ink();
    t->outlineWidth = 0.0f;
    // The label ignores the pointer, so a press on it reaches the control underneath.
    t->raycastTarget = false;
    return t;
}

// A white rounded field with an ink text, a grey hint and a caret.
InputField* MakeField(Transform& parent, const std::string& name, const std::string& hint,
                      InputContentType type, int limit, Vector2 anchor, Vector2 size, Vector2 at) {
    // This box carries the InputField and takes the presses. The rim, both texts and the caret are
    // closed to the pointer, so that they don't catch a press meant for the box.
    Image* box = UIBuilder::CreateImage(name, parent, "rounded", Color::White(), anchor, size, at);
    Image* rim = UIBuilder::CreateImage("Rim", box->transform(), "outline", MainStyle::Steel(),
                                        kDebugCenter, size);
    rim->raycastTarget = false;
    RectTransform* area = UIBuilder::CreateStretched("Text Area", box->transform());
    area->Stretch(24.0f, 8.0f, 24.0f, 8.0f);
    const float fontSize = size.y * 0.5f;
    // The zero size is a placeholder: Stretch then fits the text to the padded area, and the hint
    // gets the same treatment so that both start at the same spot.
    Text* text = DebugInkLabel(area->transform(), "Text", "", fontSize, kDebugCenter, {0, 0});
    text->rectTransform()->Stretch();
    text->alignment = TextAnchor::MiddleLeft;
    Text* placeholder =
        DebugInkLabel(area->transform(), "Placeholder", hint, fontSize, kDebugCenter, {0, 0});
    placeholder->rectTransform()->Stretch();
    placeholder->alignment = TextAnchor::MiddleLeft;
    placeholder->color = MainStyle::Grey();
    // A child of the text, anchored and pivoted at the left middle, so its position is measured
    // from the text's left edge to its own.
    Image* caret = UIBuilder::CreateImage("Caret", text->transform(), "", MainStyle::Ink(),
                                          kDebugLeft, {4.0f, fontSize * 1.1f});
    caret->raycastTarget = false;
    caret->rectTransform()->pivot = kDebugLeft;
    auto* field = box->gameObject().AddComponent<InputField>();
    field->textComponent = text;
    field->placeholder = placeholder;
    field->caret = caret;
    field->contentType = type;
    field->characterLimit = limit;
    field->pressedColor = Color(0.92f, 0.96f, 1.0f, 1.0f);
    return field;
}

// A gauge the pointer drags, with a round knob at the value.
Slider* MakeSlider(Transform& parent, const std::string& name, float minValue, float maxValue,
                   Vector2 anchor, Vector2 size, Vector2 at) {
    Slider* slider = UIBuilder::CreateGauge(name, parent, MainStyle::Blue(), anchor, size, at);
    // A gauge is made for display; this and the track's raycast below turn it into a control that
    // can be dragged.
    slider->interactable = true;
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    // The track takes the presses (a gauge's track is only drawn).
    slider->gameObject().GetComponent<Image>()->raycastTarget = true;
    RectTransform* handleArea = UIBuilder::CreateStretched("Handle Area", slider->transform());
    // The knob is half as wide again as the track is high: a track of 44 gives a knob 66 wide and
    // about 70 high.
    const float knob = size.y * 1.5f;
    Image* handle =
        UIBuilder::CreateImage("Handle", handleArea->transform(), "circle_lip", Color::White(),
                               kDebugLeft, {knob, knob * 136.0f / 128.0f});
    handle->raycastTarget = false;
    // Centres the knob on the value's point, so it hangs over the track's ends equally at both
    // limits.
    handle->rectTransform()->pivot = kDebugCenter;
    slider->handleRect = handle->rectTransform();
    // Comes last, because fill and knob can be placed properly only once the range and the handle
    // are set.
    slider->UpdateVisuals();
    return slider;
}

// Each screen fills the whole panel, so they lie on top of each other and one at a time should be
// active.
RectTransform* MakeScreen(Transform& panel, const std::string& name, const std::string& title) {
    RectTransform* screen = UIBuilder::CreateStretched(name, panel);
    DebugInkLabel(screen->transform(), "Title", title, 56.0f, kDebugTop, {700.0f, 90.0f},
                  {0.0f, -40.0f});
    return screen;
}

// The two controls that edit the same camera value, kept together until the tool gets its
// pointers.
struct CameraRow {
    InputField* field = nullptr;
    Slider* slider = nullptr;
};

// Lays out one row from the left: the label spans x 40 to 210, the field 210 to 440 and the slider
// 480 to 960, which leaves a margin of 40 in the panel's 1000. The y is the row's offset from the
// panel's top.
CameraRow MakeCameraRow(Transform& screen, const std::string& axis, bool rotation, float minValue,
                        float maxValue, float y) {
    const std::string what = rotation ? "Rot" : "Pos";
    DebugInkLabel(screen, axis + " " + what + " Label", (rotation ? "ROT " : "POS ") + axis, 38.0f,
                  kDebugTopLeft, {170.0f, 90.0f}, {40.0f, y});
    CameraRow row;
    row.field =
        MakeField(screen, axis + " " + what + " Field", "0", InputContentType::DecimalNumber, 10,
                  kDebugTopLeft, {230.0f, 84.0f}, {210.0f, y});
    // The shift by 20 is half the difference between the field's height of 84 and the slider's 44,
    // which lines up their middles.
    row.slider = MakeSlider(screen, axis + " " + what + " Slider", minValue, maxValue,
                            kDebugTopLeft, {480.0f, 44.0f}, {480.0f, y - 20.0f});
    return row;
}

}  // namespace

// Ties the scene's name to Build, so it has to run before the scene is asked for by that name.
void DebugScene::Register() {
    SceneManager::RegisterBuilder(kName, [](Scene& scene) { Build(scene); });
}

void DebugScene::Build(Scene& scene) {
    // Kept to be restored at the end. A return added in between would leave this scene active, and
    // objects created later could land in it.
    Scene* previous = SceneManager::GetActiveScene();
    // UI helpers create objects in the active scene.
    SceneManager::SetActiveScene(&scene);

    GameObject* root = GameObject::Create("DebugTool", scene);
    auto* tool = root->AddComponent<DebugTool>();
    // Above the game's screens and popups, under the SDK's pages.
    Canvas* canvas = UIBuilder::CreateCanvas("Debug Canvas", 500, &scene);
    RectTransform* safe = UIBuilder::CreateStretched("Safe Area", canvas->transform());
    safe->gameObject().AddComponent<SafeArea>();

    // A sibling of the console, not a child, so it stays on screen while the console is hidden.
    Button* debugButton = DebugButton(safe->transform(), "Debug Button", "DEBUG", kDebugTopLeft,
                                      {190.0f, 78.0f}, {36.0f, -460.0f}, MainStyle::Purple());
    Bind(debugButton, tool, &DebugTool::OnDebugBtn);

    RectTransform* console = UIBuilder::CreateStretched("Debug Console", safe->transform());
    // The shadow is 60 larger than the panel both ways and starts 30 lower, so it shows by 30 on
    // each side. It is made before the panel to lie behind it, and resizing the panel carries it
    // along.
    Image* shade = UIBuilder::CreateImage("Panel Shadow", console->transform(), "shadow",
                                          MainStyle::Ink().WithAlpha(0.5f), kDebugBottom,
                                          kPanelSize + Vector2{60.0f, 60.0f}, {0.0f, 10.0f});
    shade->raycastTarget = false;
    Image* panel = UIBuilder::CreateImage("Panel", console->transform(), "panel",
                                          MainStyle::Paper().WithAlpha(0.96f), kDebugBottom,
                                          kPanelSize, {0.0f, 40.0f});
    // Has no text; the cross added below serves as the label and lets presses through to the
    // button.
    Button* close = DebugButton(panel->transform(), "Close Debug Button", "", {1.0f, 1.0f},
                                {100.0f, 100.0f}, {-24.0f, -24.0f}, MainStyle::Red());
    {
        Image* cross = UIBuilder::CreateImage("Icon", close->transform(), "cross", Color::White(),
                                              kDebugCenter, {54.0f, 54.0f}, {0.0f, 6.0f});
        cross->raycastTarget = false;
    }
    Bind(close, tool, &DebugTool::OnCloseDebugConsoleBtn);

    // Main menu: two columns of buttons.
    RectTransform* menu = MakeScreen(panel->transform(), "Main Menu Screen", "DEBUG");
    struct Entry {
        const char* name;
        const char* label;
        void (DebugTool::*op)();
        Color color;
    };
    // The order here is the order on screen, left to right and then down.
    const Entry entries[] = {
        {"Level Settings Button", "LEVELS", &DebugTool::OnLevelSettingsBtn, MainStyle::Blue()},
        {"Color Settings Button", "COLOURS", &DebugTool::OnColorSettingsBtn, MainStyle::Blue()},
        {"Camera Settings Button", "CAMERA", &DebugTool::OnCameraSettingsBtn, MainStyle::Blue()},
        {"Max Coins Button", "+9999999", &DebugTool::OnMaxCoinBtn, MainStyle::Gold()},
        {"Rating Popup Button", "RATING", &DebugTool::OnRatingPopupBtn, MainStyle::Green()},
        {"Cross Promo Button", "PROMO SQUARE", &DebugTool::ShowSquareCrossPromo,
         MainStyle::Green()},
        {"Test Mediation Button", "MEDIATION", &DebugTool::TestMediation, MainStyle::Orange()},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        // Even entries go left and odd ones right, and i / 2 drops the remainder to give the row.
        // Entry 6 lands at x -235, y -190 - 3 * 150 = -640 and ends at -764, inside the panel's
        // 860. One more entry fits beside it; a ninth would end at -914, past the panel's edge.
        const float x = (i % 2 == 0) ? -235.0f : 235.0f;
        const float y = -190.0f - static_cast<float>(i / 2) * 150.0f;
        Bind(DebugButton(menu->transform(), entries[i].name, entries[i].label, kDebugTop,
                         {440.0f, 124.0f}, {x, y}, entries[i].color),
             tool, entries[i].op);
    }

    // Level settings: the level number and the jump.
    RectTransform* levels = MakeScreen(panel->transform(), "Level Settings Screen", "LEVEL");
    DebugInkLabel(levels->transform(), "Level Hint", "Level number to play", 40.0f, kDebugTop,
                  {800.0f, 70.0f}, {0.0f, -170.0f});
    // The 1 is just the grey hint; the field itself starts empty. Input is limited to four
    // characters.
    InputField* levelField =
        MakeField(levels->transform(), "Level Input Field", "1", InputContentType::IntegerNumber, 4,
                  kDebugTop, {360.0f, 110.0f}, {-150.0f, -270.0f});
    Bind(DebugButton(levels->transform(), "Select Level Button", "GO", kDebugTop, {240.0f, 120.0f},
                     {200.0f, -265.0f}, MainStyle::Green()),
         tool, &DebugTool::OnSelectLevelBtn);

    // Colour settings: the green screen switch.
    RectTransform* colours = MakeScreen(panel->transform(), "Color Settings Screen", "COLOURS");
    DebugInkLabel(colours->transform(), "Green Hint", "Flat green behind the room, fog off", 40.0f,
                  kDebugTop, {860.0f, 70.0f}, {0.0f, -170.0f});
    Button* green = DebugButton(colours->transform(), "Green Screen Button", "GREEN SCREEN: OFF",
                                kDebugTop, {620.0f, 130.0f}, {0.0f, -290.0f}, MainStyle::Green());
    {
        // The label says which way it is: inside a closed room little of the sky shows.
        Ref<DebugTool> target(tool);
        // Looked up once, when the button is made; the handler checks it before writing, so a
        // missing label leaves the switch working.
        Ref<Text> label(green->gameObject().GetComponentInChildren<Text>());
        green->onClick.Subscribe([target, label] {
            DebugTool* t = target.Get();
            if (!t) return;
            // Must come before the label is set, because the text is chosen from the state after
            // the switch.
            t->OnBtnGreenScreen();
            if (Text* l = label.Get())
                l->text = t->greenScreen() ? "GREEN SCREEN: ON" : "GREEN SCREEN: OFF";
        });
    }

    // Camera settings: rig position and camera rotation, a field and a slider per axis.
    RectTransform* camera = MakeScreen(panel->transform(), "Camera Settings Screen", "CAMERA");
    const char* axes[3] = {"X", "Y", "Z"};
    // Slider limits for the X, Y and Z positions. Height starts at 0, while the rotation limits
    // below are symmetric around 0 and follow the order pitch, yaw, roll.
    const float posMin[3] = {-5.0f, 0.0f, -12.0f}, posMax[3] = {5.0f, 6.0f, 4.0f};
    const float rotRange[3] = {kPitchRange, kYawRange, kRollRange};
    CameraRow pos[3], rot[3];
    for (int i = 0; i < 3; ++i) {
        // The position rows start at -140, -248 and -356, the rotation rows at -470, -578 and
        // -686. The last field ends at -770, so all six rows fit in the panel.
        pos[i] = MakeCameraRow(camera->transform(), axes[i], false, posMin[i], posMax[i],
                               -140.0f - static_cast<float>(i) * 108.0f);
        rot[i] = MakeCameraRow(camera->transform(), axes[i], true, -rotRange[i], rotRange[i],
                               -470.0f - static_cast<float>(i) * 108.0f);
    }
    // Connected in a second pass, after the rows have their ranges, so setting up a slider can't
    // call the tool while its pointers are still unset.
    for (int i = 0; i < 3; ++i) {
        for (InputField* f : {pos[i].field, rot[i].field}) {
            f->onSelect.Subscribe(tool, &DebugTool::OnSelect);
            f->onDeselect.Subscribe(tool, &DebugTool::OnDeselect);
        }
        Ref<DebugTool> target(tool);
        // Fields report when editing ends, so a half-typed number such as a lone minus sign isn't
        // applied. The text is dropped, since one method without arguments serves all three axes.
        pos[i].field->onEndEdit.Subscribe([target](const std::string&) {
            if (DebugTool* t = target.Get()) t->ChangeCameraPos();
        });
        rot[i].field->onEndEdit.Subscribe([target](const std::string&) {
            if (DebugTool* t = target.Get()) t->ChangeCameraRotation();
        });
        // Sliders report each change of value, so the camera can follow the drag. They use methods
        // of their own, which lets the tool tell a drag from typed input.
        pos[i].slider->onValueChanged.Subscribe([target](float) {
            if (DebugTool* t = target.Get()) t->ChangeCameraPosWithSlider();
        });
        rot[i].slider->onValueChanged.Subscribe([target](float) {
            if (DebugTool* t = target.Get()) t->ChangeCameraRotationWithSlider();
        });
    }

    // Hands the tool what it needs to switch screens and use the inputs. Indices 0, 1 and 2 are X,
    // Y and Z as in the axes array; a new control needs its pointer set here too.
    tool->debugConsole = &console->gameObject();
    tool->mainMenuScreen = &menu->gameObject();
    tool->levelSettingsScreen = &levels->gameObject();
    tool->colorSettingsScreen = &colours->gameObject();
    tool->cameraSettingsScreen = &camera->gameObject();
    tool->levelInputField = levelField;
    tool->xPosInputfield = pos[0].field;
    tool->yPosInputfield = pos[1].field;
    tool->zPosInputfield = pos[2].field;
    tool->xRotInputfield = rot[0].field;
    tool->yRotInputfield = rot[1].field;
    tool->zRotInputfield = rot[2].field;
    tool->xPosSlider = pos[0].slider;
    tool->yPosSlider = pos[1].slider;
    tool->zPosSlider = pos[2].slider;
    tool->xRotSlider = rot[0].slider;
    tool->yRotSlider = rot[1].slider;
    tool->zRotSlider = rot[2].slider;
    // The console is hidden until the debug button is pressed.
    levels->gameObject().SetActive(false);
    colours->gameObject().SetActive(false);
    camera->gameObject().SetActive(false);
    // The menu itself stays active, so turning the console on shows the menu and none of the three
    // screens switched off above.
    console->gameObject().SetActive(false);

    // Gives the active scene back, so that whoever loaded this one goes on creating objects where
    // it did before.
    SceneManager::SetActiveScene(previous);
}
