#pragma once
#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/framework/entity/CharacterComponent.h"

class BotMovementController;

// The navigation contract every movement order of brains and commands goes through. Its
// path-finder follower is left out: nothing in the game drives it, NPCs walk straight at their
// target through NPCNavmeshSystem.
class NPCNavigation : public CharacterComponent {
    GT_TYPE(NPCNavigation, CharacterComponent)
public:
    float nextWaypointDistance = 3;
    float repathRate = 0.5f;
    float lastRepath = -std::numeric_limits<float>::infinity();
    glm::vec3 targetPosition{0};

    virtual void SetTargetPosition(const glm::vec3& position, bool withRotation) { targetPosition = position; }
    virtual void CancelPath() {}

protected:
    engine::Ref<BotMovementController> movementController_;
};
