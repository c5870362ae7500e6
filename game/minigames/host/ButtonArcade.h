#pragma once
#include <functional>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

// A cabinet menu button: pulses its scale while selected (on real time, so it pulses while the
// game is frozen) and holds what choosing it does.
struct ButtonArcade {
    GT_RECORD(ButtonArcade)
public:
    static constexpr float kMinScale = 0.7f, kMaxScale = 1.3f, kPulseSpeed = 2;

    engine::Ref<engine::GameObject> btn;
    engine::RoutineHandle pulseRoutine;
    std::function<void()> funcfion;

    void Init(std::function<void()> function) { funcfion = std::move(function); }
    void Release() { ChangeColor(1); }
    void ChangeColor(float ratio);
    engine::Routine AnimEffect();
};
