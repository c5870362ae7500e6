#pragma once
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Base of every ragdoll owner (the character's ragdoll controller, the pedestrian's avatar). The
// health hands the body over at death; combat refuses attacks while ragdolled.
class RagdollActivator : public engine::Component {
    GT_TYPE(RagdollActivator, engine::Component)
public:
    std::string RagdollID;
    bool IsRagdolled = false;
    bool GetUp = false;

    // Lets a ragdoll body take over at the pose, pushed along dir; may return null.
    virtual engine::GameObject* SpawnRagdoll(const glm::vec3& position, const glm::quat& rotation,
                                             const glm::vec3& dir, float force, bool isDead) = 0;
    virtual void ReleaseRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction,
                                float force) = 0;
    // Turns the character's own body into a dead ragdoll.
    virtual void DeadRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction,
                             float force) = 0;
};
