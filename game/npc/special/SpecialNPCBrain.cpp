/*
 * Steers the NPC from its update: once a local player exists, Execute reads health first, then
 * either hands the player's position to the movement component or an aim direction to the combat
 * component. Start looks up those sibling components and keeps refs to them. A missing mover ends
 * Execute early, missing health counts as fit, and missing combat leaves only the turning.
 */
#include "game/npc/special/SpecialNPCBrain.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/special/INPCCombat.h"
#include "game/npc/special/INPCHealth.h"
#include "game/npc/special/INPCMove.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(SpecialNPCBrain, "SpecialNPCBrain") {
    t.Field("stopDistance", &SpecialNPCBrain::stopDistance)
        .Field("attackError", &SpecialNPCBrain::attackError)
        .Field("attackErrorRadius", &SpecialNPCBrain::attackErrorRadius);
}

void SpecialNPCBrain::Start() {
    movementSystem_ = GetComponent<INPCMove>();
    combatSystem_ = GetComponent<INPCCombat>();
    healthSystem_ = GetComponent<INPCHealth>();
    StartRoutine(Begin());
}

engine::Routine SpecialNPCBrain::Begin() {
    // The registry may not exist yet when the NPC starts, so the ID request waits in a routine and
    // hasId_ stays false until it is answered.
    co_await engine::WaitUntil([] { return EntityManager::Instance() != nullptr; });
    if (EntityManager* registry = EntityManager::Instance())
        hasId_ = registry->RequestID(&GetGameObject(), id);
}

void SpecialNPCBrain::Update() {
    const EntityManager* registry = EntityManager::Instance();
    if (!registry || !registry->LocalCharacter()) return;
    Execute();
}

void SpecialNPCBrain::Execute() {
    const EntityManager* registry = EntityManager::Instance();
    const Character* local = registry ? registry->LocalCharacter() : nullptr;
    INPCMove* move = movementSystem_.Get();
    if (!local || !move) return;
    if (const INPCHealth* health = healthSystem_.Get();
        health && (!health->IsAlive() || health->OnStunned())) {
        move->SetIsStopped(true);
        return;
    }
    Target = &local->GetTransform();
    const glm::vec3 player = Target->GetPosition();
    const glm::vec3 self = GetTransform().GetPosition();
    // At the default of 3, a distance of exactly 3 still chases; 2.9 stops and attacks.
    if (glm::distance(self, player) >= stopDistance) {
        move->Move(player);
        move->SetIsStopped(false);
        return;
    }
    move->SetIsStopped(true);
    // With attackError 0.5 and the default radius 1.5, the aim point lands 0.75 from the player's
    // position.
    glm::vec3 aim = player;
    // No draw for an exact aim, so the shared random sequence does not depend on it.
    if (const float error = attackError * attackErrorRadius; error != 0)
        aim += engine::Random::OnUnitSphere() * error;
    // Not normalised: its length is the distance to the aim point.
    const glm::vec3 direction = aim - self;
    if (INPCCombat* combat = combatSystem_.Get()) combat->Attack(direction);
    move->Rotate(direction);
}

}  // namespace Core::AI::Special
