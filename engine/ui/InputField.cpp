/*
 * Holds a UTF-8 string and edits it only at its end, from the keys and characters read in Update
 * while the field is focused. Text set from code, typed, erased or restored goes through Set,
 * which filters it, stores it, refreshes the label and then notifies. An edit starts in
 * ActivateInputField and finishes in EndEdit, and both switch focus through Focus, so the window's
 * text input and the caret follow it.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

GT_DEFINE_TYPE(InputField, "InputField") {
    InputField::Describe(t);
}

void InputField::Describe(TypeBuilder<InputField>& t) {
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("contentType", &InputField::contentType);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("readOnly", &InputField::readOnly);
    t.Field("caretBlinkRate", &InputField::caretBlinkRate);
    t.Field("caretWidth", &InputField::caretWidth);
    t.Field("caretColor", &InputField::caretColor);
    // Bound straight to text_, so a loaded value skips the filter, the limit and onValueChanged;
    // Start then shows it on the label.
    t.Field("text", &InputField::text_);
}


namespace {
// Bytes of the UTF-8 sequence starting at i (its continuation bytes included).
size_t SequenceLength(const std::string& t, size_t i) {
    // Starts at 1, so a loop stepping by the result advances even from a stray continuation byte.
    size_t n = 1;
    while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}
}  // namespace

void InputField::Set(const std::string& t, bool notify) {
    // The limit counts characters, and a character is kept or dropped whole.
    std::string v;
    int count = 0;
    for (size_t i = 0; i < t.size();) {
        const size_t n = SequenceLength(t, i);
        // The first byte decides for the whole sequence, and rejected characters use up none of
        // the limit: an IntegerNumber field with limit 2 turns "1a2" into "12".
        if (Accepts(t[i]) && (characterLimit <= 0 || count < characterLimit)) {
            v.append(t, i, n);
            ++count;
        }
        i += n;
    }
    // Compared after filtering, so a rejected or surplus character fires no event. It also stops
    // the recursion when a listener sets the same text again.
    if (v == text_) return;
    text_ = v;
    blinkStart_ = Time::UnscaledTime();
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

bool InputField::Accepts(char c) const {
    // The cctype functions need an unsigned char value; a negative char would be undefined
    // behaviour.
    const auto u = static_cast<unsigned char>(c);
    switch (contentType) {
        case ContentType::IntegerNumber:
            return std::isdigit(u) || c == '-';
        case ContentType::DecimalNumber:
            return std::isdigit(u) || c == '-' || c == '.';
        case ContentType::Pin:
            return std::isdigit(u);
        case ContentType::Alphanumeric:
            return std::isalnum(u);
        default:
            // Control bytes below 32, such as tab and newline, are dropped; the lead bytes of
            // multi-byte characters lie above and pass.
            return u >= 32 || u >= 0x80;
    }
}

void InputField::AppendCharacter(char c) {
    AppendText(std::string(1, c));
}

void InputField::AppendText(const std::string& ch) {
    // readOnly is checked here and not in Set, so code can still change a read-only field through
    // SetText.
    if (readOnly || ch.empty() || !Accepts(ch[0])) return;
    Set(text_ + ch, true);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get())
        t->text = contentType == ContentType::Password ? std::string(text_.size(), '*') : text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetGameObject());
    // Tested after the selection: if selecting led back here through OnSelect, the edit has
    // already begun and must not start twice. A press on a focused field also keeps original_, the
    // text Escape restores.
    if (!focused_) {
        Focus(true);
        selected_ = true;
        original_ = text_;
    }
}

void InputField::Focus(bool on) {
    focused_ = on;
    blinkStart_ = Time::UnscaledTime();
    Input::SetTextInputActive(on);
    // Needed here because Update returns early without focus and would leave the caret showing.
    UpdateCaret();
}

bool InputField::CaretVisible() const {
    if (!focused_ || readOnly || !textComponent) return false;
    if (caretBlinkRate <= 0) return true;
    const double period = 1.0 / caretBlinkRate;
    // On for the first half of each period: at 2 blinks a second the period is 0.5 s and the caret
    // shows for 0.25 s. Resetting blinkStart_ therefore shows it at once.
    return std::fmod(Time::UnscaledTime() - blinkStart_, period) < period * 0.5;
}

glm::vec2 InputField::CaretPosition() const {
    const Text* label = textComponent.Get();
    if (!label) return glm::vec2(0);
    const Rect r = label->GetRectTransform().GetRect();
    const float w = text_.empty() ? 0 : label->PreferredWidth();
    // The end of a one-line text, by its alignment column.
    const int column = static_cast<int>(label->alignment) % 3;
    // With a rect from 0 to 100 and centred text 40 wide, startX is 30 and a caret 1 wide is
    // centred at 70.5. Right-aligned text would give 100.5, which is clamped to 100.
    const float startX = column == 0 ? r.XMin() : column == 1 ? r.x + r.width * 0.5f - w * 0.5f : r.XMax() - w;
    return {std::min(startX + w + caretWidth * 0.5f, r.XMax()), r.y + r.height * 0.5f};
}

void InputField::UpdateCaret() {
    Text* label = textComponent.Get();
    const bool shown = CaretVisible();
    // Created on first showing, as a child of the label so that it moves with it.
    if (!caret_ && shown && label && World::Current()) {
        GameObject* go = World::Current()->CreateObject("Caret");
        go->GetTransform().SetParent(&label->GetTransform(), false);
        Image* img = go->AddComponent<Image>();
        img->raycastTarget = false;
        caret_ = img;
    }
    Image* img = caret_.Get();
    if (!img) return;
    if (img->GetGameObject().ActiveSelf() != shown) img->GetGameObject().SetActive(shown);
    if (!shown || !label) return;
    img->color = caretColor;
    RectTransform& rt = RectTransform::Of(img->GetGameObject());
    const Rect r = label->GetRectTransform().GetRect();
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0.5f);
    rt.SetSizeDelta({caretWidth, label->LineHeight()});
    // The anchors sit at the label's centre, so the position is an offset from there: 70.5 in a
    // rect from 0 to 100 becomes 20.5.
    rt.SetAnchoredPosition(CaretPosition() - glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
}

void InputField::DeactivateInputField() {
    if (focused_) EndEdit(false);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    if (focused_) EndEdit(false);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) EndEdit(false);
}

void InputField::EndEdit(bool cancel) {
    // Focus goes first: should clearing the selection below call OnDeselect, it finds focused_
    // false and does not end the edit again. The text is restored before onEndEdit, so listeners
    // get the final text.
    Focus(false);
    selected_ = false;
    if (cancel) Set(original_, true);
    if (EventSystem* es = EventSystem::Current())
        if (es->CurrentSelectedGameObject() == &GetGameObject()) es->SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!focused_) return;
    UpdateCaret();
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
    // Works on read-only fields too. Like Escape, it returns before the typed characters of this
    // frame are read.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        onSubmit.Invoke(text_);
        EndEdit(false);
        return;
    }
    if (readOnly) return;
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        std::string t = text_;
        // Drop a whole UTF-8 sequence.
        size_t n = t.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
        // For "aé" (bytes 61 C3 A9) n steps back from 2 to 1, leaving "a".
        t.erase(n);
        Set(t, true);
    }
    // Whole UTF-8 sequences, each a character.
    const std::string& typed = Input::InputString();
    for (size_t i = 0; i < typed.size();) {
        const size_t n = SequenceLength(typed, i);
        // Added one at a time, so onValueChanged fires for each accepted character.
        AppendText(typed.substr(i, n));
        i += n;
    }
}

}  // namespace engine
