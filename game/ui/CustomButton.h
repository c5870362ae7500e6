#pragma once
#include "engine/ui/Button.h"

// An engine button that also tells whether the pointer is inside it (the driving buttons).
class CustomButton : public engine::Button {
    GT_TYPE(CustomButton, engine::Button)
public:
    bool GetIsPointerInside() const { return isPointerInside_; }
    void SetIsPointerInside(bool inside) { isPointerInside_ = inside; }
    bool Pressed() const { return CurrentSelectionState() == SelectionState::Pressed; }

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    bool isPointerInside_ = false;
};
