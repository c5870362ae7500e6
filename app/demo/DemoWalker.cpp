/*
 * Each frame turns stick input into a ground direction relative to the view, then has the motor
 * jump, move and turn, in that order.
 */
#include "app/demo/DemoWalker.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/CharacterMotor.h"

namespace gridtown {

using engine::TouchControls;

GT_DEFINE_TYPE(DemoWalker, "DemoWalker") {
    t.Field("walkSpeed", &DemoWalker::walkSpeed);
    t.Field("sprintSpeed", &DemoWalker::sprintSpeed);
    t.Field("acceleration", &DemoWalker::acceleration);
    t.Field("jumpSpeed", &DemoWalker::jumpSpeed);
    t.Field("gravity", &DemoWalker::gravity);
    t.Field("turnSpeed", &DemoWalker::turnSpeed);
    t.Field("view", &DemoWalker::view);
}

namespace {

// Removes the slope and restores unit length, so looking down doesn't slow the walk. A nearly
// vertical vector has no usable heading and gives the fallback.
glm::vec3 Flat(glm::vec3 v, glm::vec3 fallback) {
    v.y = 0;
    const float len = glm::length(v);
    return len > 1e-3f ? v / len : fallback;
}

}  // namespace

void DemoWalker::Update() {
    auto* motor = GetComponent<engine::CharacterMotor>();
    const float dt = engine::Time::DeltaTime();
    // Written as !(dt > 0) so that a paused frame and a NaN are both skipped.
    if (!motor || !motor->IsEnabled() || !(dt > 0)) return;

    glm::vec3 forward(0, 0, 1), right(1, 0, 0);
    if (engine::Transform* v = view.Get()) {
        forward = Flat(v->Forward(), forward);
        right = Flat(v->Right(), right);
    }
    glm::vec3 move =
        right * TouchControls::GetAxis("Horizontal") + forward * TouchControls::GetAxis("Vertical");
    // A diagonal of (1, 1) is cut from about 1.41 to 1, while a half-pushed stick keeps its length
    // and walks slower.
    if (glm::length(move) > 1) move = glm::normalize(move);
    const float speed = TouchControls::GetKey("Sprint") ? sprintSpeed : walkSpeed;

    if (TouchControls::GetKeyDown("Jump") && motor->IsOnGround())
        motor->Launch(glm::vec3(0, jumpSpeed, 0), true, false);
    motor->SimpleMove(move * speed, speed, acceleration, acceleration, 8, 0, gravity, true, dt);
    // With the stick near rest the character keeps its facing. At 60 frames per second, 720
    // degrees per second allows 12 degrees a frame.
    if (glm::length(move) > 0.1f) motor->RotateTowards(move, turnSpeed * dt, true);
}

}  // namespace gridtown
