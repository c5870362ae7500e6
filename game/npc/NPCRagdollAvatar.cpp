#include "game/npc/NPCRagdollAvatar.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/CharacterRagdollController.h"
#include "game/npc/RagdollMechanic.h"

GT_DEFINE_TYPE(NPCRagdollAvatar, "NPCRagdollAvatar") {}

engine::GameObject* NPCRagdollAvatar::SpawnRagdoll(const glm::vec3& position, const glm::quat& rotation,
                                                   const glm::vec3& dir, float force, bool isDead) {
    engine::GameObject& body = GetGameObject();
    body.GetTransform().SetParent(nullptr, true);
    body.GetTransform().SetPositionAndRotation(position, rotation);
    body.SetActive(true);
    const glm::vec3 direction = glm::length(dir) > 1e-4f ? glm::normalize(dir) : glm::vec3(0, 0, 1);
    if (isDead)
        DeadRagdoll(&body, direction, force);
    else
        ReleaseRagdoll(&body, direction, force);
    IsRagdolled = true;
    if (auto* mechanic = GetComponent<RagdollMechanic>()) mechanic->OnThrown();
    return &body;
}

void NPCRagdollAvatar::ReleaseRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force) {
    if (auto* controller = GetComponent<CharacterRagdollController>())
        controller->ReleaseRagdoll(ragdollInstance, direction, force);
}

void NPCRagdollAvatar::DeadRagdoll(engine::GameObject* ragdollInstance, const glm::vec3& direction, float force) {
    if (auto* controller = GetComponent<CharacterRagdollController>())
        controller->DeadRagdoll(ragdollInstance, direction, force);
}
