/*
 * Declares the mover behind INPCMove: callers set a destination and a stop flag, and the
 * component's own update does the walking.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/npc/special/INPCMove.h"

namespace Core::AI::Special {

// Straight-line walking and turning by setting the transform; no navigation mesh, no forces.
class SpecialNPCMovement : public engine::Component, public INPCMove {
    GT_TYPE(SpecialNPCMovement, engine::Component)
public:
    float speed = 3;
    // A blend rate per second, not degrees.
    float rotationSpeed = 5;
    bool isDebugMode = false;
    // In debug mode, followed in place of the given destination unless stopped.
    engine::Ref<engine::Transform> Test;
    glm::vec3 targetDestination{0};

    void Move(const glm::vec3& targetPos) override;
    void Rotate(const glm::vec3& headDir) override;
    bool IsStopped() const override { return isStopped_; }
    // Halts the walking only; Update goes on turning.
    void SetIsStopped(bool value) override { isStopped_ = value; }

protected:
    void Awake() override;
    void Update() override;

private:
    bool isStopped_ = false;
};

}  // namespace Core::AI::Special
