#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/world/events/ISuddentEventImplementation.h"

// Publishes itself as the sudden events' popup and tells the banner when to show.
class SuddentEventImplementation : public engine::Component, public ISuddentEventImplementation {
    GT_TYPE(SuddentEventImplementation, engine::Component)
public:
    engine::Event<> OnActivePopup;

    bool IsCanActivePopup() override { return true; }
    void ActiveFullPopup() override { OnActivePopup.Raise(); }

protected:
    void Awake() override { SetInstance(this); }
};
