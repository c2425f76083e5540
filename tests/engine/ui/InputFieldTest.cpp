/*
 * Drives text fields with injected touches, typed text and keys, and checks their text, focus and
 * events. Tests build their fields on one canvas with MakeField, whose handlers write the events
 * of every such field into one shared log, so the order across fields can be compared as a list of
 * strings. Type and Key queue input and then run a frame in which the field reacts, so an
 * expectation can follow them directly. Some tests also focus fields from code, through
 * ActivateInputField, instead of a tap.
 */
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/platform/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

// The UI fixture with the input module, which hands the frame its typed text and keys.
class InputFieldTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        engine->Module<InputModule>();
        canvas = MakeCanvas();
    }

    // A field with a label, at a canvas position.
    InputField* MakeField(const std::string& name, Vector2 at) {
        Image* box = UIBuilder::CreateImage(name, canvas->transform(), "rounded", Color::White(),
                                            {0.5f, 0.5f}, {400, 100}, at);
        // The label is a child of the box and smaller than it: 360 x 80 in 400 x 100 leaves 20
        // units at the left and right and 10 above and below.
        Text* label =
            UIBuilder::CreateText("Text", box->transform(), "", 40, {0.5f, 0.5f}, {360, 80});
        auto* field = box->gameObject().AddComponent<InputField>();
        field->textComponent = label;
        // The name is captured by copy because the parameter is a reference that may be gone once
        // MakeField returns, while the handlers run later, during frames.
        field->onValueChanged.Subscribe(
            [this, name](const std::string& t) { log.push_back(name + " changed " + t); });
        field->onEndEdit.Subscribe(
            [this, name](const std::string& t) { log.push_back(name + " end " + t); });
        field->onSelect.Subscribe([this, name] { log.push_back(name + " select"); });
        field->onDeselect.Subscribe([this, name] { log.push_back(name + " deselect"); });
        return field;
    }

    // Gives the point that Tap takes. The component's object must have a RectTransform, as the
    // result of GetComponent is used without a check.
    Vector2 CentreOf(Component& c) {
        return c.gameObject().GetComponent<RectTransform>()->ScreenRect().Center();
    }

    void Type(const std::string& text) {
        Input::InjectText(text);
        Frame();
    }

    // Press and release are both queued before a single frame, so the field has to act on a key
    // that is already up again when the frame ends.
    void Key(int key) {
        Input::InjectKey(key, true);
        Input::InjectKey(key, false);
        Frame();
    }

    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputFieldTest, ATapFocusesTheFieldWhichTakesTextAndEditingKeysUntilReturn) {
    InputField* field = MakeField("Name", {0, 200});
    Type("ignored");
    EXPECT_EQ(field->text, "") << "an unfocused field takes no text";

    Tap(CentreOf(*field));
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(ui->FocusedField(), field);
    Type("abc");
    // The caret moves between b and c, so the backspace takes the b and leaves "ac".
    Key(SDLK_LEFT);
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text, "ac");
    Key(SDLK_HOME);
    Type("x");
    Key(SDLK_END);
    // This character takes two bytes in UTF-8. Erasing one byte would leave a broken string, which
    // the check after the backspace would catch.
    Type("é");
    EXPECT_EQ(field->text, "xacé");
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text, "xac") << "backspace erases a whole character";
    EXPECT_EQ(field->textComponent->text, "xac") << "the label shows the text";
    Key(SDLK_RETURN);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ui->FocusedField(), nullptr);
    Type("zzz");
    EXPECT_EQ(field->text, "xac");
    // Caret keys leave no entry, since they change no text, and neither does typing without focus.
    // Return gives the end of the edit first and the deselect after it.
    EXPECT_EQ(log, (std::vector<std::string>{"Name select", "Name changed abc", "Name changed ac",
                                             "Name changed xac", "Name changed xacé",
                                             "Name changed xac", "Name end xac", "Name deselect"}));
}

// One row of the filter table: the settings, the text typed in one go and what must remain. A
// limit of 0 means no limit, as the rows with 0 keep their full accepted text.
struct FilterCase {
    InputContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

TEST_F(InputFieldTest, ContentTypesAndTheLimitDropTheCharactersTheyRefuse) {
    // Refused characters are dropped one by one and the rest goes on: in "--5.5" the second minus
    // and the point go, leaving "-55". A decimal field keeps the first point only and turns a
    // comma into a point. The limit counts characters, not bytes: "hél" is three characters but
    // four bytes.
    const FilterCase cases[] = {
        {InputContentType::IntegerNumber, 0, "12a-3 4", "1234"},
        {InputContentType::IntegerNumber, 0, "-5", "-5"},
        {InputContentType::IntegerNumber, 0, "--5.5", "-55"},
        {InputContentType::IntegerNumber, 2, "12345", "12"},
        {InputContentType::DecimalNumber, 0, "1.2.3", "1.23"},
        {InputContentType::DecimalNumber, 0, "3,25", "3.25"},
        {InputContentType::DecimalNumber, 0, "-0.5e3", "-0.53"},
        {InputContentType::Standard, 3, "héllo", "hél"},
        {InputContentType::Standard, 0, "a\tb\nc", "abc"},
    };
    InputField* field = MakeField("Field", {0, 0});
    for (const FilterCase& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        // One field serves all rows, so each starts from an empty text. A leftover minus, point or
        // digit would change what the next row accepts.
        field->SetTextWithoutNotify("");
        field->ActivateInputField();
        Type(c.typed);
        EXPECT_EQ(field->text, c.expected) << "typed '" << c.typed << "'";
        field->DeactivateInputField();
    }
    field->contentType = InputContentType::IntegerNumber;
    field->SetTextWithoutNotify("42");
    field->ActivateInputField();
    Key(SDLK_HOME);
    Type("-");
    EXPECT_EQ(field->text, "-42");
    Key(SDLK_HOME);
    // With the caret before the minus in "-42", the 7 is refused because it would stand in front
    // of the sign, and the second minus because there is one already.
    Type("7-");
    EXPECT_EQ(field->text, "-42") << "nothing goes before the minus, and one minus only";
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditBeforeTheOtherControlActs) {
    InputField* first = MakeField("First", {0, 300});
    InputField* second = MakeField("Second", {0, 0});
    Button* go = UIBuilder::CreateButton("Go", canvas->transform(), "GO", {0.5f, 0.5f}, {300, 120},
                                         {0, -300});
    std::string seenAtClick;
    // Copies the newest log entry at the moment of the click. If the edit ended after the click,
    // this would read "Second changed 2" instead. The log is not empty by then, which back()
    // requires.
    go->onClick.Subscribe([&] { seenAtClick = log.back(); });

    Tap(CentreOf(*first));
    Type("1");
    Tap(CentreOf(*second));
    EXPECT_FALSE(first->IsFocused());
    EXPECT_TRUE(second->IsFocused()) << "focus moves from field to field";
    Type("2");
    Tap(CentreOf(*go));
    EXPECT_FALSE(second->IsFocused());
    EXPECT_EQ(seenAtClick, "Second deselect") << "the edit ended before the click";
    EXPECT_EQ(log, (std::vector<std::string>{"First select", "First changed 1", "First end 1",
                                             "First deselect", "Second select", "Second changed 2",
                                             "Second end 2", "Second deselect"}));

    // A slider acts on the press itself: the edit still ends first.
    Slider* slider = UIBuilder::CreateGauge("Slider", canvas->transform(), Color::Green(),
                                            {0.5f, 0.5f}, {800, 80}, {0, -600});
    // The gauge is set up to take touches, so that a press on it counts as input and moves its
    // value.
    slider->interactable = true;
    slider->gameObject().GetComponent<Image>()->raycastTarget = true;
    slider->onValueChanged.Subscribe([this](float) { log.push_back("slider moved"); });
    Tap(CentreOf(*first));
    // Drops the entries up to and including First's new select. The field still holds "1" from
    // before, so ending this edit reports "First end 1" with no change in between.
    log.clear();
    Tap(CentreOf(*slider) + Vector2{100, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"First end 1", "First deselect", "slider moved"}));

    second->interactable = false;
    Tap(CentreOf(*second));
    EXPECT_FALSE(second->IsFocused()) << "a non-interactable field takes no focus";
    first->ActivateInputField();
    first->interactable = false;
    // Clearing the flag is noticed in the next frame, so one has to run before the check. Hiding
    // the object, below, must end the edit at once, with no frame in between.
    Frame();
    EXPECT_FALSE(first->IsFocused()) << "losing interactivity ends the edit";
    first->interactable = true;
    first->ActivateInputField();
    first->gameObject().SetActive(false);
    EXPECT_FALSE(first->IsFocused()) << "hiding the field ends the edit";
    EXPECT_EQ(ui->FocusedField(), nullptr);
}

// Binds events to methods given by component and method name, the way scene data does, instead of
// subscribing handlers in code.
TEST_F(InputFieldTest, SceneFilesBindTheEventsAndTheMethodsByName) {
    InputField* source = MakeField("Source", {0, 300});
    InputField* copy = MakeField("Copy", {0, 0});
    // What a scene file's {"onEndEdit": [{"target": ..., "component": "InputField", "method":
    // "SetText", "eventArgument": true}]} and an "ActivateInputField" call on select make.
    ASSERT_TRUE(
        source->onEndEdit.bound.AddCall(&copy->gameObject(), "InputField", "SetText", {}, true));
    // No event argument is asked for here, as the select event carries none and ActivateInputField
    // is called without one.
    ASSERT_TRUE(
        copy->onSelect.bound.AddCall(&source->gameObject(), "InputField", "ActivateInputField"));
    // Return ends the edit of the source with "hello", and the bound call hands that text to
    // SetText on the copy.
    source->ActivateInputField();
    Type("hello");
    Key(SDLK_RETURN);
    EXPECT_EQ(copy->text, "hello");
    // Focusing the copy raises its select event, whose bound call focuses the source from inside
    // the first activation. The source must come out of this nested change with the focus.
    copy->ActivateInputField();
    EXPECT_TRUE(source->IsFocused()) << "the bound call moved the focus back";
}

TEST_F(InputFieldTest, TheCaretBlinksAtItsPlaceWhileFocusedAndThePlaceholderShowsWhenEmpty) {
    InputField* field = MakeField("Field", {0, 0});
    Text* label = field->textComponent.Get();
    label->alignment = TextAnchor::MiddleLeft;
    Image* caret = UIBuilder::CreateImage("Caret", label->transform(), "", Color::Black(),
                                          {0.0f, 0.5f}, {4, 40});
    // With the anchor and the pivot both at the left edge, anchoredPosition.x is the caret's
    // distance from the left of the label, so the start of the text is exactly 0.
    caret->rectTransform()->pivot = {0.0f, 0.5f};
    Text* hint =
        UIBuilder::CreateText("Hint", field->transform(), "type here", 40, {0.5f, 0.5f}, {360, 80});
    field->caret = caret;
    field->placeholder = hint;
    Frame();
    EXPECT_TRUE(hint->gameObject().ActiveSelf());
    EXPECT_FALSE(caret->gameObject().ActiveSelf());

    field->ActivateInputField();
    Type("ab");
    EXPECT_FALSE(hint->gameObject().ActiveSelf());
    ASSERT_TRUE(caret->gameObject().ActiveSelf()) << "lit right after typing";
    const float atEnd = caret->rectTransform()->anchoredPosition.x;
    // Only a loose lower bound: the real distance is the width of "ab", which depends on the font.
    EXPECT_GT(atEnd, 10.0f);
    Key(SDLK_HOME);
    EXPECT_NEAR(caret->rectTransform()->anchoredPosition.x, 0.0f, 1e-3f);
    // Dark for the second half of each blink.
    engine->RunSeconds(field->caretBlinkSeconds * 0.6f);
    EXPECT_FALSE(caret->gameObject().ActiveSelf());
    // Counted from the last key, 0.6 and then 1.1 blink periods have passed. The first lies in the
    // dark half, the second a tenth into the next period, where the caret is lit again.
    engine->RunSeconds(field->caretBlinkSeconds * 0.5f);
    EXPECT_TRUE(caret->gameObject().ActiveSelf());
}

}  // namespace
