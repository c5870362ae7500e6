#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Base of the shop and customisation screens: shown and hidden as a whole; they raise their close
// after hiding themselves, and the currency id of their coin display's add button.
class BaseUIElement : public engine::Component {
    GT_TYPE(BaseUIElement, engine::Component)
public:
    engine::Event<> OnOpenEvt;
    engine::Event<> OnCloseEvt;
    engine::Event<const std::string&> OnAddCurrency;

    // Shows the screen, then raises OnOpenEvt.
    virtual void Open();
    // Hides the screen, then raises OnCloseEvt.
    virtual void Close();
    // A subclass's set-up step.
    virtual void Initialized() {}
};
