#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

// A whole-second countdown, run once, that asks for the mission's end when it runs out.
class TicksController : public engine::Component {
    GT_TYPE(TicksController, engine::Component)
public:
    bool isStart = false;
    int maxTime = 0;
    int currentTime = 0;
    engine::Event<float> onTick;
    engine::RoutineHandle flag;

protected:
    void Start() override { isStart = false; }
    void Update() override;

private:
    engine::Routine Count();
    bool started_ = false;
};
