/*
 * Decides when a fleeing NPC may calm down, based on who last attacked it and how far away that
 * attacker is. On a full escape it also puts the NPC on the nearest pedestrian path and resets its
 * stress.
 */
#include "game/npc/brain/OnLastAttackEscapeDecision.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "game/characters/EntityHealth.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/pedestrians/PathSystem.h"
#include "game/npc/stress/CharacterReaction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnLastAttackEscapeDecision, "OnLastAttackEscapeDecision") {
    t.Field("escapeDistance", &OnLastAttackEscapeDecision::escapeDistance);
}

bool OnLastAttackEscapeDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    EntityHealth* health = brain->HealthSystem();
    CharacterReaction* reaction = brain->ReactionSystem();
    if (!health || !reaction) {
        LogMissingOnce(*this, *brain, "EntityHealth or CharacterReaction");
        return false;
    }
    engine::GameObject* attacker = nullptr;
    const EntityLookup found = LookupEntity(health->LastAttackerId, attacker);
    // With no attacker left to measure against, falling stress alone decides, and the path stays
    // as it was.
    if (found == EntityLookup::NotRegistered || found == EntityLookup::Gone) return !reaction->OnHighStress();
    const glm::vec3 self = brain->GetTransform().GetPosition();
    // Exactly escapeDistance away still counts as too close.
    if (glm::distance(attacker->GetTransform().GetPosition(), self) <= escapeDistance) return false;
    MachineStatusState state = brain->StatusState();
    PathSystem* paths = PathSystem::Instance();
    glm::vec3 closest{0};
    // Without a usable path the escape still holds, but neither the record nor the stress is
    // changed.
    if (!paths || !paths->TryFindClosest(self, closest)) return true;
    int pathIndex = 0, positionIndex = 0;
    if (!paths->GetPathAndIndex(closest, pathIndex, positionIndex)) return true;
    // Index and points belong together: this index refers to the path fetched just below.
    state.PatrolIndex = positionIndex;
    SharedArray<glm::vec3> points;
    if (paths->TryGetPathByIndex(pathIndex, points)) state.PatrolPositions = points;
    brain->SetStatusState(state);
    reaction->Reset();
    return true;
}

}  // namespace Core::AI::Implementation
