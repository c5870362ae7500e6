#pragma once
#include "game/characters/CharacterController.h"

// An NPC's movement on the character motor; it turns by moving its forward vector, more slowly.
class BotCharacterMovement : public CharacterController {
    GT_TYPE(BotCharacterMovement, CharacterController)
public:
    void Rotate(const glm::vec3& forward, float delta) override;
    using CharacterController::Rotate;
    // Crowd and hit reactions: only marks the bot stationary.
    void DisableMovingPhysics(bool isDisable);

    // Moves the transform's forward in a straight line towards the flat direction of forward, by at
    // most 10 x delta.
    static void StepForward(engine::Transform& transform, const glm::vec3& forward, float delta);
};
