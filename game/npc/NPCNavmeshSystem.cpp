/*
 * Moves the NPC by passing one stored point, currentPosition, to its enabled movement controllers
 * each physics step. Orders only write that point, the rotation flag and the status; Steer acts on
 * them later and resets the status on arrival.
 */
#include "game/npc/NPCNavmeshSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/characters/BotCharacterMovement.h"
#include "game/characters/BotMovementController.h"

GT_DEFINE_TYPE(NPCNavmeshSystem, "NPCNavmeshSystem") {
    t.Field("needRotation", &NPCNavmeshSystem::needRotation);
}

void NPCNavmeshSystem::Start() {
    movementController_ = GetComponent<BotMovementController>();
    cmController_ = GetComponent<BotCharacterMovement>();
    // The handler clears needRotation, so a later order must ask for turning again.
    if (BotMovementController* move = movementController_.Get()) move->OnStopEvt.AddOnce(this, &NPCNavmeshSystem::OnControllerStop);
}

void NPCNavmeshSystem::SetTargetPosition(const glm::vec3& position, bool withRotation) {
    // Steer reads this field; the base class's targetPosition is left unchanged.
    currentPosition = position;
    needRotation = withRotation;
    status_ = AIPathStatus::ON_GOING;
}

void NPCNavmeshSystem::CancelPath() {
    status_ = AIPathStatus::ON_REQUEST;
}

void NPCNavmeshSystem::FixedUpdate() {
    if (!isInternalUpdate) return;
    const float step = engine::Time::FixedDeltaTime();
    // A switched-off controller is not steered: the agent's motor controller waits, off, for a
    // scripted walk, and steering it too would turn the NPC twice as fast.
    if (BotMovementController* move = movementController_.Get(); move && move->IsEnabled()) Steer(*move, step);
    if (BotCharacterMovement* cm = cmController_.Get(); cm && cm->IsEnabled()) Steer(*cm, step);
}

void NPCNavmeshSystem::Steer(CharacterController& controller, float step) {
    if (controller.IsAtDestination(currentPosition)) {
        controller.Stop(true);
        status_ = AIPathStatus::ON_REQUEST;
        return;
    }
    controller.MoveToDestination(currentPosition);
    if (!needRotation) return;
    const glm::vec3 d = currentPosition - GetTransform().GetPosition();
    const float length = glm::length(d);
    // A near-zero offset gives no direction instead of a division by almost zero.
    const glm::vec3 dir = length <= 0.00001f ? glm::vec3(0) : d / length;
    // Height is dropped after normalising, so the NPC turns only in the horizontal plane. A target
    // 3 ahead and 4 up gives a vector of length 0.6, not 1.
    controller.Rotate(glm::vec3(dir.x, 0, dir.z), step);
}
