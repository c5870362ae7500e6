#pragma once
#include "engine/core/Component.h"

// A developer's free-look camera: holding the right mouse button looks around with the mouse, U
// jumps up to 3,500 m above the origin.
class LookCamera : public engine::Component {
    GT_TYPE(LookCamera, engine::Component)
public:
    static constexpr float kPitchLimit = 89.5f;
    static constexpr float kJumpHeight = 3500;

    float speedNormal = 10;
    float speedFast = 50;
    float mouseSensitivityX = 5;
    float mouseSensitivityY = 5;
    float rotY = 0;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
