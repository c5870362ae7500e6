#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// Editable text. A press selects it and starts editing; the window's text input (on while the
// field is focused, any keyboard layout) types into it, Backspace deletes, Return ends the edit
// (onSubmit, then onEndEdit), Escape ends it restoring the text it had, and pressing elsewhere
// ends it keeping the text. onValueChanged fires on every change. While focused a caret shows
// at the insertion point (the end of the text), blinking in unscaled time.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    GT_TYPE(InputField, Selectable)
public:
    enum class ContentType {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8
    };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none
    bool readOnly = false;
    float caretBlinkRate = 0.85f;  // blinks a second; 0 keeps it on
    float caretWidth = 1;
    Color caretColor = Color(0.2f, 0.2f, 0.2f, 1);
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& t) { Set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
    bool IsFocused() const { return focused_; }
    // The caret as drawn this frame: shown, and its centre in the text's local space.
    bool CaretVisible() const;
    glm::vec2 CaretPosition() const;
    void ActivateInputField();
    void DeactivateInputField();
    // Types one character as a key press would (filtered by the content type and the limit).
    void AppendCharacter(char c);
    // Types one character given as its UTF-8 sequence.
    void AppendText(const std::string& ch);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override;
    void OnDeselect() override;

    // The field table (declared here to reach private state).
    static void Describe(TypeBuilder<InputField>& t);

protected:
    void Start() override { UpdateLabel(); }
    void Update() override;
    void OnDisable() override;

private:
    void Set(const std::string& t, bool notify);
    bool Accepts(char c) const;
    void EndEdit(bool cancel);
    void UpdateLabel();
    void UpdateCaret();
    void Focus(bool on);
    std::string text_;
    Ref<class Image> caret_;
    double blinkStart_ = 0;
    std::string original_;
    bool focused_ = false;
};

}  // namespace engine
