/*
 * Moves a bot's rigid body directly: callers set a direction, speed and stop flag, and each
 * physics step turns them into one MovePosition at ground height. isInternalUpdate switches the
 * stepping off and on, and a settled bot may skip its step until its position or its orders
 * change.
 */
#include "game/characters/BotMovementController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/BotCharacterMovement.h"

GT_DEFINE_TYPE(BotMovementController, "BotMovementController") {
    t.Field("skipWhileSettled", &BotMovementController::skipWhileSettled);
}

void BotMovementController::Awake() {
    _rigidbody = GetComponent<engine::Rigidbody>();
}

void BotMovementController::Start() {
    lastPosition = GetTransform().GetPosition();
}

void BotMovementController::FixedUpdate() {
    if (!isInternalUpdate) return;
    engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    const float dt = engine::Time::DeltaTime();
    const glm::vec3 position = GetTransform().GetPosition();
    const bool idle = isStop || _speed == 0 || _movementDirection == glm::vec3(0);
    // The exact position comparison matters: a bot that was pushed or teleported, even slightly,
    // fails it and probes the ground again.
    if (skipWhileSettled && idle && settled_ && position == settledAt_) return;
    settled_ = false;

    // The probe leaves out the bot's own colliders.
    engine::RaycastHit hits[4];
    const int n = engine::Physics::RaycastNonAlloc(position, glm::vec3(0, -1, 0), hits, 4, 0.1f);
    isGrounded_ = false;
    float groundHeight = 0;
    for (int i = 0; i < n; ++i) {
        if (hits[i].rigidbody == body) continue;
        isGrounded_ = true;
        groundHeight = hits[i].point.y;
        break;
    }

    if (isStop) {
        // The old direction is dropped, so after Stop(false) the bot stands until it is given a
        // new one.
        _movementDirection = glm::vec3(0);
        _currentVelocity = glm::vec3(0);
        onStationary_ = true;
        settled_ = isGrounded_;
        settledAt_ = position;
        return;
    }
    // Direction (1, 0, 0) at speed 3 with a step of 0.02 s moves the body 0.06 along x.
    glm::vec3 next = body->GetPosition() + _movementDirection * _speed * dt;
    // Over ground the probed height replaces any vertical part of the direction; without ground
    // the height follows the direction alone.
    if (isGrounded_) next.y = groundHeight;
    body->MovePosition(next);
    // Divided by 20 as the NPC code that reads it expects.
    _currentVelocity = (next - lastPosition) / 20.0f;
    lastPosition = next;
    onStationary_ = false;
    if (idle && isGrounded_ && next == position) {
        settled_ = true;
        settledAt_ = position;
    }
}

void BotMovementController::Rotate(const glm::vec3& forward, float delta) {
    BotCharacterMovement::StepForward(GetTransform(), forward, delta);
}

void BotMovementController::MoveToDestination(const glm::vec3& destination) {
    const glm::vec3 d = destination - GetTransform().GetPosition();
    // Normalizing a vector of no length would give NaN, so a bot already at its destination gets
    // no direction.
    _movementDirection = glm::length(d) < 1e-5f ? glm::vec3(0) : glm::normalize(d);
}

void BotMovementController::Stop(bool value) {
    isStop = value;
    if (value) {
        isSprint_ = false;
        OnStopEvt.Raise();
    } else {
        // This also ends a freeze made by DisableMovingPhysics(true).
        isInternalUpdate = true;
    }
}

void BotMovementController::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
}

void BotMovementController::DisableMovingPhysics(bool isDisable) {
    if (isDisable) {
        // A frozen bot runs no ground probe, so both flags are set by hand here.
        isGrounded_ = true;
        onStationary_ = true;
        isInternalUpdate = false;
    } else {
        isInternalUpdate = true;
    }
}
