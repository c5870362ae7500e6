/*
 * Contract for moving and turning an NPC; SpecialNPCAnimator reads IsStopped to choose between
 * idling and moving.
 */
#pragma once
#include <glm/vec3.hpp>

namespace Core::AI::Special {

class INPCMove {
public:
    virtual ~INPCMove() = default;
    virtual void Move(const glm::vec3& targetPos) = 0;
    virtual void Rotate(const glm::vec3& headDir) = 0;
    virtual bool IsStopped() const = 0;
    virtual void SetIsStopped(bool value) = 0;
};

}  // namespace Core::AI::Special
