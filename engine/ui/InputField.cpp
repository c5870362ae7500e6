#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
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
    t.Field("text", &InputField::text_);
}

namespace {
struct KeyChar {
    KeyCode key;
    char plain, shifted;
};
// A US keyboard.
const KeyChar kKeys[] = {
    {KeyCode::Alpha0, '0', ')'},      {KeyCode::Alpha1, '1', '!'},      {KeyCode::Alpha2, '2', '@'},
    {KeyCode::Alpha3, '3', '#'},      {KeyCode::Alpha4, '4', '$'},      {KeyCode::Alpha5, '5', '%'},
    {KeyCode::Alpha6, '6', '^'},      {KeyCode::Alpha7, '7', '&'},      {KeyCode::Alpha8, '8', '*'},
    {KeyCode::Alpha9, '9', '('},      {KeyCode::Space, ' ', ' '},       {KeyCode::Minus, '-', '_'},
    {KeyCode::Equals, '=', '+'},      {KeyCode::LeftBracket, '[', '{'}, {KeyCode::RightBracket, ']', '}'},
    {KeyCode::Backslash, '\\', '|'},  {KeyCode::Semicolon, ';', ':'},   {KeyCode::Quote, '\'', '"'},
    {KeyCode::BackQuote, '`', '~'},   {KeyCode::Comma, ',', '<'},       {KeyCode::Period, '.', '>'},
    {KeyCode::Slash, '/', '?'},       {KeyCode::Keypad0, '0', '0'},     {KeyCode::Keypad1, '1', '1'},
    {KeyCode::Keypad2, '2', '2'},     {KeyCode::Keypad3, '3', '3'},     {KeyCode::Keypad4, '4', '4'},
    {KeyCode::Keypad5, '5', '5'},     {KeyCode::Keypad6, '6', '6'},     {KeyCode::Keypad7, '7', '7'},
    {KeyCode::Keypad8, '8', '8'},     {KeyCode::Keypad9, '9', '9'},     {KeyCode::KeypadPeriod, '.', '.'},
    {KeyCode::KeypadMinus, '-', '-'}, {KeyCode::KeypadPlus, '+', '+'},
};
}  // namespace

void InputField::Set(const std::string& t, bool notify) {
    std::string v;
    for (char c : t)
        if (Accepts(c) && (characterLimit <= 0 || static_cast<int>(v.size()) < characterLimit)) v += c;
    if (v == text_) return;
    text_ = v;
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

bool InputField::Accepts(char c) const {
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
            return u >= 32 || u >= 0x80;
    }
}

void InputField::AppendCharacter(char c) {
    if (readOnly || !Accepts(c)) return;
    if (characterLimit > 0 && static_cast<int>(text_.size()) >= characterLimit) return;
    Set(text_ + c, true);
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get())
        t->text = contentType == ContentType::Password ? std::string(text_.size(), '*') : text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(&GetGameObject());
    if (!focused_) {
        focused_ = true;
        selected_ = true;
        original_ = text_;
    }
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
    focused_ = false;
    selected_ = false;
    if (cancel) Set(original_, true);
    if (EventSystem* es = EventSystem::Current())
        if (es->CurrentSelectedGameObject() == &GetGameObject()) es->SetSelectedGameObject(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::Update() {
    if (!focused_) return;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        EndEdit(true);
        return;
    }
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
        t.erase(n);
        Set(t, true);
    }
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k)))
            AppendCharacter(static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A))));
    for (const KeyChar& kc : kKeys)
        if (Input::GetKeyDown(kc.key)) AppendCharacter(shift ? kc.shifted : kc.plain);
}

}  // namespace engine
