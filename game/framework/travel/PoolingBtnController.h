#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/framework/travel/BtnController.h"

// Builds one button per taxi point a second after it starts, and runs the travel behind a
// click. It must sit on an object that stays active: hiding the list would stop its routine.
class PoolingBtnController : public engine::Component {
    GT_TYPE(PoolingBtnController, engine::Component)
public:
    // The button template: an inactive button in the list, copied per point.
    engine::Ref<BtnController> locationUIPools;
    engine::Ref<engine::Transform> parentTrans;
    std::vector<engine::Ref<BtnController>> listPoolAvaliable;
    // The running travel; empty when idle.
    engine::RoutineHandle Fading;

    // The click on point n's button.
    void OnClickPoint(int n);

protected:
    void Start() override { StartRoutine(BuildButtons()); }

private:
    engine::Routine BuildButtons();
    engine::Routine TravelTo(int n);
};
