#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Event.h"

// The damage contract of everything that can be hurt (characters, vehicles, special NPCs,
// props). Attackers find it on the object they hit and pass their entity id.
class IObjectHealth {
public:
    virtual ~IObjectHealth() = default;

    // Raised once when the object dies.
    virtual engine::Event<>& OnDeathEvt() = 0;
    // Raised when the health is refilled.
    virtual engine::Event<>& OnReset() = 0;
    // Attack index, damage, position; raised on every accepted hit.
    virtual engine::Event<int, float, glm::vec3>& OnHitEvent() = 0;
    // The entity id of the owner.
    virtual int ID() const = 0;
    virtual void TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId,
                            bool& isFatal) = 0;
    virtual bool IsOnHit() const = 0;
    virtual bool IsAlive() const = 0;
};
