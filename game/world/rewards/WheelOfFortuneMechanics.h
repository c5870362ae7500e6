#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

// The older hopping wheel: a selector jumps from slot to slot, slower every second, until its
// speed runs out. Works alone on its spin button; pays nothing.
class WheelOfFortuneMechanics : public engine::Component {
    GT_TYPE(WheelOfFortuneMechanics, engine::Component)
public:
    engine::Ref<engine::Button> normalSpinBtn;
    engine::Ref<engine::Button> spinByWatchADS;
    engine::Ref<engine::Transform> selectTrans;
    std::vector<engine::Ref<engine::Transform>> slotsTrans;
    float percentOfLostValueEverySec = 20;
    float spinSpeed = 10;
    float timeWaitToNextSlot = 1;
    engine::Ref<engine::RectTransform> targetReward;
    bool isSpinning = false;
    float currentTime = 0;
    float currentSpinSpeed = 0;
    int currentIndexSlot = 0;
    float counterSec = 0;

    void Spin();
    void SetTargetReward(engine::RectTransform* target) { targetReward = engine::Ref<engine::RectTransform>(target); }

protected:
    void Start() override;
    void Update() override;
};
