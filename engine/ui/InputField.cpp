/*
 * Turns typed characters and key presses into edits of a UTF-8 string and shows the result through
 * a label, a placeholder and a caret graphic. While focused, Update feeds the frame's text to Type
 * and then handles the keys; LateUpdate pushes the state to the graphics. _caret is a byte offset
 * that the editing steps move by whole code points. Activating and deactivating go through the UI
 * event system when there is one, and SetFocused makes the switch and raises the focus events.
 */
#include "engine/ui/InputField.h"

#include <SDL2/SDL_keycode.h>

#include <cmath>

#include "engine/core/EnumRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIEventSystem.h"

RUBBLE_REGISTER_METHODS(InputField, [](MethodTable<InputField>& m) {
    m.Method("ActivateInputField", &InputField::ActivateInputField)
        .Method("DeactivateInputField", &InputField::DeactivateInputField)
        .MethodWith<std::string>("SetText",
                                 [](InputField& f, const std::string& v) { f.SetText(v); });
})

RUBBLE_REGISTER_COMPONENT(InputField, Selectable, [](TypeInfo& t) {
    t.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("caret", &InputField::caret)
        .Field("text", &InputField::text)
        .Field("contentType", &InputField::contentType)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("caretBlinkSeconds", &InputField::caretBlinkSeconds)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSelect", &InputField::onSelect)
        .Field("onDeselect", &InputField::onDeselect);
})

namespace {

// The names stand in the order of the enumerators; keep both lists in step.
[[maybe_unused]] const bool kContentTypeNames = EnumRegistry::RegisterSequential<InputContentType>(
    {"Standard", "IntegerNumber", "DecimalNumber"});

// UTF-8 continuation bytes look like 10xxxxxx: 0xA9 masks to 0x80 and matches, a lead byte such as
// 0xC3 masks to 0xC0 and does not.
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CodepointCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += Continuation(c) ? 0 : 1;
    return n;
}

// The lead byte tells the sequence length and each following byte carries six bits. U+20AC takes
// the three-byte branch and becomes 0xE2 0x82 0xAC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Cuts the text to at most `limit` code points (no cut for limit <= 0).
std::string CutToLimit(const std::string& s, int limit) {
    if (limit <= 0) return s;
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (Continuation(s[i])) continue;
        // The cut falls on the lead byte of the first code point too many, so no sequence is
        // split: four bytes "aéb" with limit 2 are cut at byte 3.
        if (count == static_cast<size_t>(limit)) return s.substr(0, i);
        ++count;
    }
    return s;
}

}  // namespace

void InputField::ActivateInputField() {
    if (_focused || !IsActiveAndEnabled() || !IsInteractable()) return;
    // The event system holds which field is focused, so the switch is left to it; the direct call
    // serves a scene that has none.
    if (UIEventSystem* ui = UIEventSystem::Current())
        ui->SetFocusedField(this);
    else
        SetFocused(true);
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    UIEventSystem* ui = UIEventSystem::Current();
    // Clearing the focus is right only while this field holds it, otherwise another field would
    // lose its focus.
    if (ui && ui->FocusedField() == this)
        ui->SetFocusedField(nullptr);
    else
        SetFocused(false);
}

void InputField::SetFocused(bool focused) {
    if (focused == _focused) return;
    // Set before any event is raised, so a handler that activates or deactivates the field meets
    // the new state and cannot repeat the switch.
    _focused = focused;
    // The platform keyboard opens with focus (on a phone, the on-screen one).
    Input::SetTextInputActive(focused);
    if (focused) {
        _caret = text.size();
        _blinkStart = Time::unscaledTime();
        ShowState();
        onSelect.Invoke();
        return;
    }
    ShowState();
    // Copies: a handler may change the text.
    const std::string ended = text;
    onEndEdit.Invoke(ended);
    onDeselect.Invoke();
}

void InputField::SetText(const std::string& value) {
    const std::string before = text;
    SetTextWithoutNotify(value);
    // Compared after the cut, so with a limit of 3 replacing "abc" by "abcd" raises nothing.
    if (text != before) {
        // Handlers get a reference, so they are given a copy that stays the same if one of them
        // sets the text again.
        const std::string now = text;
        onValueChanged.Invoke(now);
    }
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = CutToLimit(value, characterLimit);
    _caret = text.size();
    ShowState();
}

bool InputField::Accepts(char32_t c) const {
    // Control characters, tabs and line breaks among them, are refused for every content type,
    // which keeps typed text on one line.
    if (c < 0x20 || c == 0x7F) return false;
    if (characterLimit > 0 && CodepointCount(text) >= static_cast<size_t>(characterLimit))
        return false;
    switch (contentType) {
        case InputContentType::Standard:
            return true;
        case InputContentType::IntegerNumber:
        case InputContentType::DecimalNumber: {
            // A digit may not go in front of the minus: with "-5" and the caret at 0, typing 3
            // would give "3-5".
            if (c >= '0' && c <= '9') return !(_caret == 0 && !text.empty() && text[0] == '-');
            if (c == '-') return _caret == 0 && (text.empty() || text[0] != '-');
            if (c == '.' && contentType == InputContentType::DecimalNumber)
                return text.find('.') == std::string::npos &&
                       !(_caret == 0 && !text.empty() && text[0] == '-');
            return false;
        }
    }
    return false;
}

void InputField::Type(std::string_view utf8) {
    const std::string before = text;
    for (char32_t c : TextLayout::Decode(utf8)) {
        // Numbers use a point whatever the keyboard's language.
        if (c == ',' && contentType == InputContentType::DecimalNumber) c = '.';
        // Each character is judged against the text and caret left by the previous one, so "1.2.3"
        // typed into an empty decimal field becomes "1.23".
        if (!Accepts(c)) continue;
        std::string bytes;
        AppendUtf8(bytes, c);
        text.insert(_caret, bytes);
        _caret += bytes.size();
    }
    _blinkStart = Time::unscaledTime();
    // One event covers the whole typed string, and none is raised when every character was
    // refused.
    if (text != before) {
        const std::string now = text;
        onValueChanged.Invoke(now);
    }
}

void InputField::EraseBefore() {
    if (_caret == 0) return;
    // Steps back from the last byte before the caret to its lead byte, so a multi-byte character
    // goes in one piece.
    size_t from = _caret - 1;
    while (from > 0 && Continuation(text[from])) --from;
    text.erase(from, _caret - from);
    _caret = from;
    const std::string now = text;
    onValueChanged.Invoke(now);
}

void InputField::EraseAfter() {
    if (_caret >= text.size()) return;
    size_t to = _caret + 1;
    while (to < text.size() && Continuation(text[to])) ++to;
    // The caret keeps its offset, since the bytes behind the erased character move up to it.
    text.erase(_caret, to - _caret);
    const std::string now = text;
    onValueChanged.Invoke(now);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::Update() {
    if (!_focused) return;
    // A field that becomes non-interactable during an edit ends it in the normal way, events
    // included.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Text goes in before the keys, so a Return in the same frame ends the edit with these
    // characters included.
    if (!Input::TextInput().empty()) Type(Input::TextInput());
    for (const KeyEvent& k : Input::KeyEvents()) {
        // Focus is tested again for each key because an earlier one, or a handler it triggered,
        // may have ended the edit.
        if (!k.down || !_focused) continue;
        // Restarting the blink keeps the caret lit for the next half period, so it stays visible
        // while it moves.
        _blinkStart = Time::unscaledTime();
        switch (k.key) {
            case SDLK_BACKSPACE:
                EraseBefore();
                break;
            case SDLK_DELETE:
                EraseAfter();
                break;
            case SDLK_LEFT:
                // The condition does all the work: it steps back one byte at a time and stops on a
                // lead byte or at 0.
                while (_caret > 0 && Continuation(text[--_caret])) {
                }
                break;
            case SDLK_RIGHT:
                if (_caret < text.size())
                    while (++_caret < text.size() && Continuation(text[_caret])) {
                    }
                break;
            case SDLK_HOME:
                _caret = 0;
                break;
            case SDLK_END:
                _caret = text.size();
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
            case SDLK_ESCAPE:
                DeactivateInputField();
                break;
            default:
                break;
        }
    }
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    // The text may have been written directly (a scene file, the inspector).
    if (_caret > text.size()) _caret = text.size();
    // Type, the erase methods and the caret keys do not refresh the graphics themselves; their
    // changes appear through this call.
    ShowState();
}

void InputField::OnDisable() {
    // Without this a disabled field would keep the focus and the platform keyboard open.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::ShowState() {
    if (Text* label = textComponent.Get()) label->text = text;
    if (Graphic* hint = placeholder.Get())
        if (hint->gameObject().ActiveSelf() != (text.empty() && !_focused))
            hint->gameObject().SetActive(text.empty() && !_focused);
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Graphic* mark = caret.Get();
    if (!mark) return;
    // The lower bound keeps the divisor of fmod above zero when the blink time is zero or
    // negative.
    const float period = std::max(0.1f, caretBlinkSeconds);
    const bool lit =
        _focused && std::fmod(Time::unscaledTime() - _blinkStart, period) < period * 0.5f;
    if (mark->gameObject().ActiveSelf() != lit) mark->gameObject().SetActive(lit);
    Text* label = textComponent.Get();
    RectTransform* rt = mark->rectTransform();
    // An unlit caret needs no place, which saves building two text layouts.
    if (!lit || !label || !rt) return;
    RectTransform* labelRect = label->rectTransform();
    std::shared_ptr<Font> font = label->ResolvedFont();
    if (!labelRect || !font || !font->IsValid()) return;
    const float size = label->ResolvedSize();
    const float before =
        TextLayout::Build(*font, std::string_view(text).substr(0, _caret), size).Width();
    const float whole = TextLayout::Build(*font, text, size).Width();
    const float room = labelRect->Size().x;
    // The caret's x is the start of the aligned line plus the width before the caret. With room
    // 200, whole 80 and before 30, centred text starts at 60 and puts the caret at 90;
    // right-aligned text starts at 120 and puts it at 150.
    float start = 0.0f;
    switch (label->alignment) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            start = (room - whole) * 0.5f;
            break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            start = room - whole;
            break;
        default:
            break;
    }
    rt->anchoredPosition.x = start + before;
}
