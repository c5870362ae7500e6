#pragma once
#include "game/characters/RagdollActivator.h"

// A pooled pedestrian's ragdoll. For now the pedestrian's own body serves: it is put at the pose,
// switched on and thrown, and gets up by itself once it rests.
class NPCRagdollAvatar : public RagdollActivator {
    GT_TYPE(NPCRagdollAvatar, RagdollActivator)
public:
    engine::GameObject* SpawnRagdoll(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& dir,
                                     float force, bool isDead) override;
    void ReleaseRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force) override;
    void DeadRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force) override;
};
