/*
 * Replaces only the choice of target; the rest of the tick is AttackAction::Execute, which calls
 * PickTarget when its state copy holds no target. The entity comes from DesignedEnemyAttack.
 */
#include "game/npc/brain/AttackTargetAction.h"

#include "engine/core/GameObject.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(AttackTargetAction, "AttackTargetAction") {}

void AttackTargetAction::PickTarget(MachineStatusState& state, NPCBrainStateMachine& decisionMaker) {
    engine::GameObject* target = nullptr;
    switch (LookupEntity(state.DesignedEnemyAttack, target)) {
        case EntityLookup::NotRegistered:
            return;  // the previous target, if any, stays
        case EntityLookup::Found:
        // An inactive entity is accepted, unlike in the base class; once the lead-in is over,
        // Execute halts the NPC while it stays switched off.
        case EntityLookup::Inactive:
            state.AttackTarget = &target->GetTransform();
            state.CurrentTransitionTime = 1.0f;
            return;
        case EntityLookup::Gone:
            decisionMaker.SetCurrentState(decisionMaker.InitialState());
            decisionMaker.GetGameObject().SetActive(false);
            return;
    }
}

}  // namespace Core::AI::Implementation
