#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SurvivalTracker;

// The survival start zone: the player within 1 m starts the tracker, once.
class ActiveMissionController : public engine::Component {
    GT_TYPE(ActiveMissionController, engine::Component)
public:
    static constexpr float kReach = 1;
    engine::Ref<SurvivalTracker> _survivalTracker;

protected:
    void FixedUpdate() override;
};
