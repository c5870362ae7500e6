/*
 * Turns the movement's velocity and state into animator values and footstep events, once a frame
 * after the ordinary updates. Awake finds the animator and the movement; LateUpdate reads the
 * movement and passes blend axes, grounded, sprint and jump values to the animator. Footsteps
 * leave through an event, so its listeners choose the sound. Without a movement nothing runs;
 * without an animator the footsteps still do.
 */
#include "game/characters/CharacterMovementGraphic.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/IMovementBehaviour.h"

GT_DEFINE_TYPE(CharacterMovementGraphic, "CharacterMovementGraphic") {
    t.Field("EnableLogic", &CharacterMovementGraphic::EnableLogic);
}

void CharacterMovementGraphic::Awake() {
    animator = FindAnimator();
    movementBehaviour = GetGameObject().GetComponentInParent<IMovementBehaviour>(true);
    cacheTransform = &GetTransform();
    SetInitialized(true);
}

void CharacterMovementGraphic::OnDisable() {
    OnDisableEvent.Raise();
}

void CharacterMovementGraphic::LateUpdate() {
    IMovementBehaviour* move = movementBehaviour.Get();
    if (!EnableLogic || !move) return;
    CharacterAnimator* a = animator.Get();
    const float dt = engine::Time::DeltaTime();
    const glm::vec3 v = move->CurrentVelocity();
    const float magnitude = glm::length(v);
    // A body at rest has no direction: the zero vector avoids dividing by zero and puts both blend
    // axes at 0.
    const glm::vec3 n = magnitude > 0.00001f ? v / magnitude : glm::vec3(0);
    const engine::Transform& own = GetTransform();
    const float horizontal = std::clamp(glm::dot(own.Right(), n), -1.0f, 1.0f);
    const float vertical = std::clamp(glm::dot(own.Forward(), n), -1.0f, 1.0f);
    const int other = AnimationHelper::OTHER_LAYER;
    // Fades the layer out at 2 per second, so a full weight is gone after half a second.
    if (a && !move->OnStationary())
        a->UpdateLayerWeight(other, engine::math::MoveTowards(a->LayerWeight(other), 0, 2 * dt));
    const bool grounded = move->IsGrounded();
    if (a) {
        a->SetGroundValue(grounded);
        a->SetMoveBlendValue(horizontal, vertical, move->speed());
    }
    if (grounded) {
        if (a) a->SetSprintValue(move->IsSprint());
        if (magnitude > kStepSpeedThreshold) {
            // At input 1 a step is due every 0.35 s, at input 0 every 0.7 s; the 1 set while
            // standing exceeds both.
            moveTimer += dt;
            if (moveTimer >= StepInterval(move->speed())) {
                OnPlayMoveSound.Raise(move->speed());
                moveTimer = 0;
            }
        } else {
            // The first step after standing sounds at once.
            moveTimer = 1;
        }
    }
    switch (move->JumpStage()) {
        case JumpStage::START:
            targetNormalizeTime = move->NormalizeStartAirTime();
            break;
        case JumpStage::AIR:
            targetNormalizeTime = move->NormalizeAirTime();
            break;
        case JumpStage::LAND:
            targetNormalizeTime = move->NormalizeEndTime();
            break;
        // In other stages the last time is kept and still passed on below.
        default:
            break;
    }
    if (a) a->UpdateJumpValue(move->JumpStage(), targetNormalizeTime);
}
