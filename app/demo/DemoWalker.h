#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace gridtown {

// Walks the CharacterMotor on its object with the OnFoot move stick, relative to the view's
// heading (world axes without a view); Sprint runs, Jump hops off the ground.
class DemoWalker : public engine::Component {
    GT_TYPE(DemoWalker, engine::Component)
public:
    float walkSpeed = 4;      // m/s
    float sprintSpeed = 8;    // m/s
    float acceleration = 30;  // m/s^2, also the deceleration
    float jumpSpeed = 6;      // m/s
    float gravity = 20;       // m/s^2
    float turnSpeed = 720;    // degrees per second
    engine::Ref<engine::Transform> view;

protected:
    void Update() override;
};

}  // namespace gridtown
