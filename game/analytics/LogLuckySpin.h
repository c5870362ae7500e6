#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class WheelOfFortuneMechanicsVerAutoSlide;

// Reports the lucky-wheel popup: open, free spin, ad spin, close.
class LogLuckySpin : public engine::Component {
    GT_TYPE(LogLuckySpin, engine::Component)
public:
    engine::Ref<WheelOfFortuneMechanicsVerAutoSlide> luckySpin;

    void OnEnablePopup();
    void OnFreeSpin();
    void OnAdsSpin();
    void OnDisablePopup();

protected:
    void Start() override;
};
