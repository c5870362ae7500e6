// The bodies' part of the frame trace:
//   "ragdollBodies": pool bodies standing in for someone or lying dead (null without a pool);
//   "ragdollVictimHP", "ragdollVictimDown": health and down state of the last pedestrian a body
//   stood in for (null before the first).
#include "engine/core/Value.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Entity.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCRagdollAvatar.h"
#include "game/npc/ragdoll/RagdollSystem.h"
#include "game/player/FrameTrace.h"

namespace {

Entity* Victim() {
    const RagdollSystem* system = RagdollSystem::Instance();
    EntityManager* registry = system && system->LastVictimId() != 0 ? EntityManager::Instance() : nullptr;
    Entity* entity = nullptr;
    return registry && registry->TryGetEntity(system->LastVictimId(), entity) ? entity : nullptr;
}

engine::Value BodiesValue() {
    const RagdollSystem* system = RagdollSystem::Instance();
    return system ? engine::Value(system->InUseCount()) : engine::Value();
}

engine::Value VictimHP() {
    Entity* victim = Victim();
    const EntityHealth* health = victim ? victim->GetComponent<EntityHealth>() : nullptr;
    return health ? engine::Value(health->currentHP()) : engine::Value();
}

engine::Value VictimDown() {
    Entity* victim = Victim();
    const NPCRagdollAvatar* avatar = victim ? victim->GetComponent<NPCRagdollAvatar>() : nullptr;
    return avatar ? engine::Value(avatar->IsRagdolled) : engine::Value();
}

[[maybe_unused]] const bool kInstalled =
    (FrameTrace::AddValue("ragdollBodies", BodiesValue), FrameTrace::AddValue("ragdollVictimHP", VictimHP),
     FrameTrace::AddValue("ragdollVictimDown", VictimDown), true);

}  // namespace
