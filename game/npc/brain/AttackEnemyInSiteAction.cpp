/*
 * Runs one tick of a hostile NPC hunting the local player. The player is resolved through the
 * entity registry, and a successful detection stores its transform as the target in the brain's
 * status state; later ticks go on with that target even when detection fails. The tick edits a
 * local copy of the state, passes it to FightTarget for the fight itself, and writes it back
 * afterwards.
 */
#include "game/npc/brain/AttackEnemyInSiteAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterDetection.h"
#include "game/characters/CharacterInventory.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/stress/CharacterReaction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(AttackEnemyInSiteAction::MovementProfile, "AttackEnemyInSiteAction.MovementProfile") {
    t.Field("Radius", &AttackEnemyInSiteAction::MovementProfile::Radius)
        .Field("ResetTime", &AttackEnemyInSiteAction::MovementProfile::ResetTime)
        .Field("RatioToAttackDistance", &AttackEnemyInSiteAction::MovementProfile::RatioToAttackDistance);
}

GT_DEFINE_TYPE(AttackEnemyInSiteAction, "AttackEnemyInSiteAction") {
    t.Field("distanceToAttack", &AttackEnemyInSiteAction::distanceToAttack)
        .Field("attackError", &AttackEnemyInSiteAction::attackError)
        .Field("errorRadius", &AttackEnemyInSiteAction::errorRadius)
        .Field("_movementProfile", &AttackEnemyInSiteAction::_movementProfile)
        .Field("_characterDetection", &AttackEnemyInSiteAction::_characterDetection);
}

void AttackEnemyInSiteAction::Execute(IStateMachine& machine, float delta) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return;
    MachineStatusState state = brain->StatusState();
    EntityManager* registry = EntityManager::Instance();
    if (!registry) {
        GT_LOG_ERROR("EntityManager.Instance null");
        return;
    }
    Character* player = registry->LocalCharacter();
    if (!player) {
        GT_LOG_ERROR("EntityManager.Instance.LocalCharacter null");
        return;
    }
    playerId = player->id;
    // A negative id counts as no player and ends the tick before even a stored target is fought.
    if (playerId < 0) return;
    BotMovementController* move = brain->MoveSystem();
    CharacterInventory* inventory = brain->InventorySystem();
    CharacterCombat* combat = brain->CombatSystem();
    CharacterDetection* detection = brain->DetectionSystem();
    if (!move || !inventory || !combat || !detection) {
        LogMissingOnce(*this, *brain, "movement, inventory, combat or detection");
        return;
    }
    // Detection only sets or refreshes the target. Nothing here clears it, so a player who leaves
    // the range is still chased.
    if (detection->DetectPlayer(_characterDetection.ToRequest(), playerId)) {
        engine::GameObject* found = nullptr;
        // The registry can know an id whose object is gone, so the result and the pointer are both
        // checked.
        if (!registry->TryGetObjectById(playerId, found) || !found) return;
        state.AttackTarget = &found->GetTransform();
        brain->SetStatusState(state);
    }
    engine::Transform* target = state.AttackTarget.Get();
    if (!target) {
        move->Stop(true);
        return;
    }
    // Comes before the lead-in below, so a usable weapon is already drawn while the NPC is still
    // turning.
    DrawWeaponIfMelee(*inventory);
    if (CharacterReaction* reaction = brain->ReactionSystem()) reaction->isInternalUpdate = false;
    const glm::vec3 P = target->GetPosition();
    const glm::vec3 u = engine::Random::OnUnitSphere();
    const glm::vec3 S = brain->GetTransform().GetPosition();
    // Only the aim is scattered; distance, turning and the chase use the true position P. With
    // attackError 0.1 and errorRadius 2 the aim is off by 0.2.
    const glm::vec3 A = P + u * attackError * errorRadius;
    const glm::vec3 D = P - S;
    EntityHealth* targetHealth = target->GetGameObject().GetComponent<EntityHealth>();
    // Keeps the stored health in step with the target, so a changed target never leaves the
    // previous one's health in the state.
    if (state.AttackTargetHealth.Get() != targetHealth) state.AttackTargetHealth = targetHealth;
    // A target without a health component is treated like a dead one: the state is saved and no
    // fight follows.
    if (!targetHealth || !targetHealth->IsAlive()) {
        brain->SetStatusState(state);
        return;
    }
    // Nothing in this action starts the timer; one still running in the brain's status state, as
    // AttackAction::PickTarget can leave, is waited out first.
    if (state.CurrentTransitionTime > 0) {
        state.CurrentTransitionTime -= delta;
        move->Stop(true);
        move->Rotate(D, delta);
        brain->SetStatusState(state);
        return;
    }
    CountDown(state.AttackInterval, delta);
    move->Rotate(SafeNormalize(D), delta);
    // The closing true makes armed and bare-handed melee strikes share the same whole-second
    // pauses.
    FightProfile profile{distanceToAttack, _movementProfile.Radius, _movementProfile.ResetTime,
                         _movementProfile.RatioToAttackDistance, true};
    FightTarget(*brain, state, P, A, D, delta, profile);
    brain->SetStatusState(state);
}

}  // namespace Core::AI::Implementation
