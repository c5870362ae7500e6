#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Raises onClick when clicked (pressed and released over it) while interactable.
class Button : public Selectable, public IPointerClickHandler {
    GT_TYPE(Button, Selectable)
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // As a click would, when active and interactable.
    void Press();
};

}  // namespace engine
