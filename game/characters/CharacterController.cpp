/*
 * Turns a stored movement direction and target speed into steps of the character motor and runs a
 * staged jump on countdown timers. Move and MoveToDestination only record what is wanted;
 * ProcessMoveUpdate, called from Update or by other code, steps the motor first and then advances
 * the jump, so the jump stages see the ground contact that this step produced. ProcessMoveUpdate
 * returns early without a motor, and UpdateJump and LaunchJump rely on that check.
 */
#include "game/characters/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterCombat.h"

GT_DEFINE_TYPE(CharacterController, "CharacterController") {
    t.Field("rotationRate", &CharacterController::rotationRate)
        .Field("acceleration", &CharacterController::acceleration)
        .Field("deceleration", &CharacterController::deceleration)
        .Field("groundFriction", &CharacterController::groundFriction)
        .Field("airFriction", &CharacterController::airFriction)
        .Field("jumpImpulse", &CharacterController::jumpImpulse)
        .Field("airControl", &CharacterController::airControl)
        .Field("gravity", &CharacterController::gravity)
        .Field("stopDist", &CharacterController::stopDist)
        .Field("_defaultStartJumpTime", &CharacterController::_defaultStartJumpTime)
        .Field("_defaultLandJumpTime", &CharacterController::_defaultLandJumpTime)
        .Field("_defaultAirTime", &CharacterController::_defaultAirTime)
        .Field("_speed", &CharacterController::_speed);
}

namespace {
// A timer is only decreased while it is above 0; true once it has run out.
bool CountDown(float& timer, float dt) {
    if (timer > 0) timer -= dt;
    if (timer <= 0) {
        // Overshoot is dropped: 0.01 left and a dt of 0.02 give 0, not -0.01. A timer that is
        // already 0 reports true at once, so a phase of zero length ends in the step that first
        // counts it.
        timer = 0;
        return true;
    }
    return false;
}

// Share of a phase that has passed: with a total of 0.2 and 0.05 remaining it is 0.75. A timer
// that is not running holds 0 and so reads as 1, finished; a zero total gives 0 instead of a
// division by zero.
float Progress(float total, float remaining) {
    return total != 0 ? (total - remaining) / total : 0;
}
}  // namespace

void CharacterController::Awake() {
    _characterMovement = GetComponent<engine::CharacterMotor>();
    _characterCombat = GetComponent<CharacterCombat>();
}

CharacterCombat* CharacterController::Combat() {
    if (!_characterCombat) _characterCombat = GetComponent<CharacterCombat>();
    return _characterCombat.Get();
}

void CharacterController::Update() {
    if (!isInternalUpdate) return;
    ProcessMoveUpdate(engine::Time::DeltaTime());
}

glm::vec3 CharacterController::CurrentVelocity() const {
    engine::CharacterMotor* motor = _characterMovement.Get();
    return motor ? motor->GetVelocity() : glm::vec3(0);
}

bool CharacterController::IsGrounded() const {
    engine::CharacterMotor* motor = _characterMovement.Get();
    return motor && motor->WasOnGround();
}

// Drops a running jump without a landing. Stage NONE and a zero _jumpEndTime are just what Jump
// asks for, so a new jump may start at once; direction and target speed stay.
void CharacterController::Reset() {
    _jumpStartTime = _jumpOnAirTime = _jumpEndTime = 0;
    jumpStage_ = ::JumpStage::NONE;
    isSprint_ = false;
}

float CharacterController::NormalizeStartAirTime() const {
    return Progress(_defaultStartJumpTime, _jumpStartTime);
}
float CharacterController::NormalizeAirTime() const {
    return Progress(_defaultAirTime, _jumpOnAirTime);
}
float CharacterController::NormalizeEndTime() const {
    return Progress(_defaultLandJumpTime, _jumpEndTime);
}

void CharacterController::EnableComponent(bool isEnable) {
    if (engine::CharacterMotor* motor = _characterMovement.Get()) {
        // The motor and the internal step are switched together, so that Update does not drive a
        // disabled motor.
        motor->SetTrigger(!isEnable);
        motor->SetEnabled(isEnable);
    }
    isInternalUpdate = isEnable;
}

void CharacterController::Move(float horizontal, float vertical, const glm::vec3& forward) {
    isStop = false;
    inputSpeed_ = std::sqrt(horizontal * horizontal + vertical * vertical);
    // Up cross forward is the character's right: (0,1,0) x (0,0,1) = (1,0,0). Forward is used at
    // the length given; input of 0.6 and 0.8 yields an input speed of 1.
    const glm::vec3 right = glm::cross(GetTransform().Up(), forward);
    _movementDirection = right * horizontal + forward * vertical;
}

void CharacterController::MoveToDestination(const glm::vec3& destination) {
    if (isStop) {
        isStop = false;
        onStationary_ = false;
    }
    glm::vec3 dir = destination - GetTransform().GetPosition();
    // Normalised only beyond one unit, so the last unit of approach slows down.
    if (glm::length(dir) > 1) dir = glm::normalize(dir);
    // The direction is kept until the next request and not re-aimed, so the slowing near the goal
    // needs a call per step: at 0.25 units and a _speed of 4 the wanted speed is 1.
    _movementDirection = dir;
}

void CharacterController::Rotate(const glm::vec3& forward, float delta) {
    if (engine::CharacterMotor* motor = _characterMovement.Get())
        motor->RotateTowards(forward, rotationRate * delta, true);
}

void CharacterController::Rotate(const glm::vec3& dir) {
    const glm::vec3 flat(dir.x, 0, dir.z);
    if (glm::length(flat) > 1e-5f) GetTransform().SetForward(glm::normalize(flat));
}

void CharacterController::Stop(bool value) {
    isStop = value;
    if (value) isSprint_ = false;
}

void CharacterController::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    if (engine::CharacterMotor* motor = _characterMovement.Get())
        motor->SetPositionAndRotation(position, rotation);
}

glm::vec3 CharacterController::CalcJumpImpulse() const {
    const glm::vec3 up = GetTransform().Up();
    // Keeps a faster rise: with an impulse of 6.5, moving up at 8 gives 8, while falling at 3
    // gives 6.5.
    return up * std::max(jumpImpulse, glm::dot(CurrentVelocity(), up));
}

void CharacterController::Jump() {
    // _jumpEndTime is filled at launch and emptied in LAND, so a second jump has to wait for the
    // landing to finish.
    if (jumpStage_ != ::JumpStage::NONE || _jumpEndTime > 0) return;
    jumpStage_ = ::JumpStage::START;
    _jumpAir = false;
    _jumpStartTime = _defaultStartJumpTime;
}

bool CharacterController::IsAtDestination(const glm::vec3& position) const {
    return DistanceToTarget(position) < stopDist;
}

float CharacterController::DistanceToTarget(const glm::vec3& destination) const {
    return glm::distance(GetTransform().GetPosition(), destination);
}

void CharacterController::ProcessMoveUpdate(float deltaTime) {
    engine::CharacterMotor* motor = _characterMovement.Get();
    if (!motor) return;
    const glm::vec3 desired = _movementDirection * _speed;
    if (isStop || glm::length(desired) == 0) {
        // Clears the stored direction, input speed and isStop, so the stop request is used up here
        // and the wanted velocity is zero from the next step until a new request comes.
        Move(0, 0, glm::vec3(0));
        onStationary_ = true;
    } else {
        onStationary_ = false;
    }

    const bool grounded = motor->IsOnGround();
    float mass = 1;
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) mass = body->GetMass();
    const float accel = grounded ? acceleration : acceleration * airControl * mass;
    const float decel = grounded ? deceleration : 0;
    const float friction = grounded ? groundFriction : airFriction;
    // Gravity along the character's down axis, positive when it pulls down: (0,-9.81,0) with up
    // (0,1,0) gives 9.81.
    const float g = glm::dot(gravity, -GetTransform().Up());
    motor->SimpleMove(desired, _speed, accel, decel, friction, friction, g, true, deltaTime);

    UpdateJump(deltaTime);

    // Walking off a ledge starts the air phase without a launch.
    if (!motor->IsOnGround() && motor->WasGrounded() && jumpStage_ == ::JumpStage::NONE) {
        jumpStage_ = ::JumpStage::AIR;
        _jumpOnAirTime = _defaultLandJumpTime;
    }
}

void CharacterController::UpdateJump(float dt) {
    engine::CharacterMotor* motor = _characterMovement.Get();
    const bool touchedDown = !motor->WasGrounded() && motor->IsGrounded();
    switch (jumpStage_) {
        case ::JumpStage::START:
            if (CountDown(_jumpStartTime, dt)) jumpStage_ = ::JumpStage::AIR;
            break;
        case ::JumpStage::AIR:
            if (!_jumpAir) {
                _jumpOnAirTime = _defaultAirTime;
                _jumpEndTime = _defaultLandJumpTime;
                LaunchJump();
                _jumpAir = true;
            }
            if (CountDown(_jumpOnAirTime, dt)) jumpStage_ = ::JumpStage::FALLING;
            // Tested after the countdown, so a touchdown wins when both fall in one step: the
            // stage becomes LAND, and OnEndJump is not raised on this path.
            if (touchedDown) jumpStage_ = ::JumpStage::LAND;
            break;
        case ::JumpStage::FALLING:
            if (touchedDown) {
                jumpStage_ = ::JumpStage::LAND;
                OnEndJump.Raise();
            }
            break;
        case ::JumpStage::LAND:
            if (CountDown(_jumpEndTime, dt)) jumpStage_ = ::JumpStage::NONE;
            break;
        case ::JumpStage::NONE:
            break;
    }
}

void CharacterController::LaunchJump() {
    engine::CharacterMotor* motor = _characterMovement.Get();
    // Without ground there is no launch, yet the caller marks it as done and the AIR stage runs
    // on.
    if (!motor->IsOnGround()) return;
    motor->SetUnconstrainedTimer(0.1f);
    motor->Launch(CalcJumpImpulse(), true, false);
    if (CharacterCombat* combat = Combat()) combat->SetCurrentIdleRate(0);
}
