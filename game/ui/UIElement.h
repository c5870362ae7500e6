#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

// Base of every screen opened and closed as a whole. A screen shows by activating its object;
// the events tell others (the opener, analytics) that it happened.
class UIElement : public engine::Component {
    GT_TYPE(UIElement, engine::Component)
public:
    engine::Event<> OnOpenEvt;
    engine::Event<> OnCloseEvt;

    // The screen's one-time set-up, called by its owner.
    virtual void Init() = 0;
    // Overrides show or hide their object and call these, so each subscriber hears once per call.
    virtual void Open();
    virtual void Close();
};
