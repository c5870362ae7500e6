#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventInterfaces.h"

// A press-and-hold control: raises OnBtnHoldEvt once per physics step while the pointer holds it.
class HoldButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    GT_TYPE(HoldButton, engine::Component)
public:
    bool _isHold = false;
    engine::Event<> OnBtnHoldEvt;

    void OnPointerDown(engine::PointerEventData&) override { _isHold = true; }
    void OnPointerUp(engine::PointerEventData&) override { _isHold = false; }

protected:
    void FixedUpdate() override;
    void OnDisable() override { _isHold = false; }
};
