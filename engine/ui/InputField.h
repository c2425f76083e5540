#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/InputContentType.h"
#include "engine/ui/Selectable.h"

class Text;

// A one-line text entry. A tap focuses it (onSelect; the platform's keyboard opens); while
// focused it takes the frame's typed text and keys: Backspace and Delete erase, Left, Right,
// Home and End move the caret, Return, Enter or Escape end the edit. A tap anywhere else also
// ends it. Ending an edit raises onEndEdit with the text, then onDeselect. Typed characters
// that the content type or the character limit refuse are dropped one by one. The field shows
// `text` in textComponent (the placeholder while empty and not focused) and a blinking caret.
// One field at a time is focused (the UI event system keeps which).
class InputField : public Selectable, public IPointerClickHandler {
    RUBBLE_COMPONENT(InputField)

public:
    // The label that shows the text (set its alignment; the caret follows it).
    Ref<Text> textComponent;
    // Shown while the text is empty and the field is not focused (may be null).
    Ref<Graphic> placeholder;
    // A thin graphic placed at the caret and blinking while focused (may be null). It should be
    // a child of the text label's object, anchored and pivoted at its left-middle.
    Ref<Graphic> caret;
    std::string text;
    InputContentType contentType = InputContentType::Standard;
    // Most characters (code points) of the text; 0 or less: no limit.
    int characterLimit = 0;
    // Seconds of one blink of the caret (shown half of it), in real time.
    float caretBlinkSeconds = 1.0f;

    // Raised with the new text whenever typing or SetText changes it. Like the other events,
    // scene files bind calls to it by its name, code subscribes.
    SceneEvent<const std::string&> onValueChanged;
    // Raised with the text when an edit ends.
    SceneEvent<const std::string&> onEndEdit;
    // Raised when the field gains and loses focus.
    SceneEvent<> onSelect;
    SceneEvent<> onDeselect;

    InputField() { pressedScale = 1.0f; }

    // True while the field takes typed text.
    bool IsFocused() const { return _focused; }
    // Focuses the field (as a tap does) with the caret at the end; nothing when not
    // interactable or already focused.
    void ActivateInputField();
    // Ends the edit (onEndEdit, onDeselect); nothing when not focused.
    void DeactivateInputField();
    // Replaces the text, cut to the limit but not filtered (the panel writes numbers itself);
    // onValueChanged when it changed. The caret moves to the end.
    void SetText(const std::string& value);
    // The same without onValueChanged.
    void SetTextWithoutNotify(const std::string& value);
    // Types UTF-8 text at the caret as the keyboard would, character by character.
    void Type(std::string_view utf8);
    // The caret's place, in bytes from the start of the text.
    size_t caretPosition() const { return _caret; }

    void OnPointerClick(PointerEventData& eventData) override;
    // Called by the UI event system when focus moves to or away from this field.
    void SetFocused(bool focused);

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // True when the code point may go in at the caret.
    bool Accepts(char32_t codepoint) const;
    void EraseBefore();
    void EraseAfter();
    void ShowState();
    void PlaceCaret();

    bool _focused = false;
    size_t _caret = 0;
    float _blinkStart = 0.0f;
};
