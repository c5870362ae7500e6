#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// Editable text. A press selects it and starts editing; typed keys (a US layout read from the
// key events, Shift for capitals and symbols) edit the text, Backspace deletes, Return ends
// the edit (onSubmit, then onEndEdit), Escape ends it restoring the text it had, and pressing
// elsewhere ends it keeping the text. onValueChanged fires on every change.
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
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    const std::string& GetText() const { return text_; }
    void SetText(const std::string& t) { Set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { Set(t, false); }
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Types one character as a key press would (filtered by the content type and the limit).
    void AppendCharacter(char c);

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
    std::string text_;
    std::string original_;
    bool focused_ = false;
};

}  // namespace engine
