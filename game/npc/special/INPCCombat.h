/*
 * Contract for attacking in a direction and telling whether an attack is running.
 */
#pragma once
#include <glm/vec3.hpp>

namespace Core::AI::Special {

class INPCCombat {
public:
    virtual ~INPCCombat() = default;
    virtual void Attack(const glm::vec3& direction) = 0;
    virtual bool IsAttacking() const = 0;
};

}  // namespace Core::AI::Special
