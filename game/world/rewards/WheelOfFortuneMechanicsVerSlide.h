#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// The older plain slide: the strip decelerates from a to b on its spin button; pays nothing.
class WheelOfFortuneMechanicsVerSlide : public engine::Component {
    GT_TYPE(WheelOfFortuneMechanicsVerSlide, engine::Component)
public:
    engine::Ref<engine::Button> normalSpinBtn;
    engine::Ref<engine::Button> spinByWatchADS;
    engine::Ref<engine::RectTransform> groupSlots;
    float timeToReachB = 3;
    float decelerationRate = 1;
    float slowFactor = 1;
    float a = 0;
    float b = -900;
    bool isSpinning = false;
    float currentTime = 0;
    float currentValue = 0;

    void Spin();

protected:
    void Start() override;
    void Update() override;
};
