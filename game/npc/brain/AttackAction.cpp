/*
 * Runs one tick of a fight against a target kept in the brain's status state. The tick works on a
 * local copy: a target is picked when none is held, the NPC turns toward it for a short lead-in,
 * then weapon choice and the shared FightTarget take over. Changes to the copy last only once
 * SetStatusState writes them back, so an exit that skips it drops them. A subclass changes who is
 * fought by overriding PickTarget.
 */
#include "game/npc/brain/AttackAction.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/stress/CharacterReaction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(AttackAction::MovementProfile, "AttackAction.MovementProfile") {
    t.Field("Radius", &AttackAction::MovementProfile::Radius)
        .Field("ResetTime", &AttackAction::MovementProfile::ResetTime)
        .Field("RatioToAttackDistance", &AttackAction::MovementProfile::RatioToAttackDistance);
}

GT_DEFINE_TYPE(AttackAction, "AttackAction") {
    t.Field("distanceToAttack", &AttackAction::distanceToAttack)
        .Field("detectionRange", &AttackAction::detectionRange)
        .Field("viewAngle", &AttackAction::viewAngle)
        .Field("attackError", &AttackAction::attackError)
        .Field("errorRadius", &AttackAction::errorRadius)
        .Field("_movementProfile", &AttackAction::_movementProfile);
}

// Fills the copy passed in and leaves saving it to the caller. An unregistered id leaves the
// target empty, so Execute halts the NPC and asks again on the next tick.
void AttackAction::PickTarget(MachineStatusState& state, NPCBrainStateMachine& decisionMaker) {
    EntityHealth* health = decisionMaker.HealthSystem();
    if (!health) return;
    engine::GameObject* attacker = nullptr;
    switch (LookupEntity(health->LastAttackerId, attacker)) {
        case EntityLookup::NotRegistered:
            return;
        case EntityLookup::Found:
            state.AttackTarget = &attacker->GetTransform();
            // Starts the lead-in that Execute counts down; at a delta of 0.02 it lasts about 50
            // ticks.
            state.CurrentTransitionTime = 1.0f;
            return;
        case EntityLookup::Gone:
        case EntityLookup::Inactive:
            // Whoever it fought has left play; so does it.
            decisionMaker.SetCurrentState(decisionMaker.InitialState());
            decisionMaker.GetGameObject().SetActive(false);
            return;
    }
}

void AttackAction::Execute(IStateMachine& machine, float delta) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return;
    BotMovementController* move = brain->MoveSystem();
    CharacterInventory* inventory = brain->InventorySystem();
    CharacterCombat* combat = brain->CombatSystem();
    if (!move || !inventory || !combat) {
        LogMissingOnce(*this, *brain, "movement, inventory or combat");
        return;
    }
    MachineStatusState state = brain->StatusState();
    if (!state.AttackTarget) PickTarget(state, *brain);
    if (CharacterReaction* reaction = brain->ReactionSystem()) reaction->isInternalUpdate = false;
    engine::Transform* target = state.AttackTarget.Get();
    if (!target) {
        move->Stop(true);
        return;
    }
    EntityHealth* targetHealth = target->GetGameObject().GetComponent<EntityHealth>();
    const glm::vec3 P = target->GetPosition();
    const glm::vec3 u = engine::Random::OnUnitSphere();
    const glm::vec3 S = brain->GetTransform().GetPosition();
    // u has length 1, so the aim point lies attackError * errorRadius away from the target: with
    // 0.25 and 2 that is 0.5. An attackError of 0 aims at P itself.
    const glm::vec3 A = P + u * attackError * errorRadius;
    const glm::vec3 D = P - S;
    if (!state.AttackTargetHealth) state.AttackTargetHealth = targetHealth;
    EntityHealth* health = state.AttackTargetHealth.Get();
    if (!health) return;
    if (!health->IsAlive()) {
        brain->SetStatusState(state);
        return;
    }
    // During the lead-in no weapon is chosen and the attack interval stands still. The timer may
    // end slightly below 0, which this test treats as finished.
    if (state.CurrentTransitionTime > 0) {
        state.CurrentTransitionTime -= delta;
        move->Stop(true);
        move->Rotate(D, delta);
        brain->SetStatusState(state);
        return;
    }
    ChooseWeapon(*inventory);
    CountDown(state.AttackInterval, delta);
    move->Rotate(SafeNormalize(D), delta);
    // A target switched off during the fight ends it here: the NPC halts and leaves combat mode
    // instead of chasing an object that is out of play.
    if (!health->IsAlive() || !target->GetGameObject().ActiveInHierarchy()) {
        move->Stop(true);
        brain->SetStatusState(state);
        combat->IsCombative = false;
        return;
    }
    // The closing false gives strikes with a melee weapon the shorter, fractional pauses.
    FightProfile profile{distanceToAttack, _movementProfile.Radius, _movementProfile.ResetTime,
                         _movementProfile.RatioToAttackDistance, false};
    FightTarget(*brain, state, P, A, D, delta, profile);
    brain->SetStatusState(state);
}

}  // namespace Core::AI::Implementation
