#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Pops a text to its full size at once and notes it is scaling for one frame.
class EffectShowTextController : public engine::Component {
    GT_TYPE(EffectShowTextController, engine::Component)
public:
    float scaleSpeed = 1;
    float targetScale = 1;
    glm::vec3 initialScale{1};
    bool isScaling = false;

    void TriggerScale();

protected:
    void Start() override;

private:
    engine::Routine Pop(float target);
    engine::RoutineHandle routine_;
};
