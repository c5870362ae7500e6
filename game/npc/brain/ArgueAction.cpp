/*
 * Holds a driver in its arguing state on each tick and turns it toward its last attacker. The two
 * halves are independent: the argue state is set even when there is nobody to face.
 */
#include "game/npc/brain/ArgueAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/characters/BotMovementController.h"
#include "game/characters/EntityHealth.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(ArgueAction, "ArgueAction") {}

void ArgueAction::Execute(IStateMachine& machine, float) {
    auto* brain = dynamic_cast<NPCBrainStateMachine*>(&machine);
    if (!brain) return;
    if (NPCTrafficDriver* driver = brain->TrafficDriver()) driver->PlayArgueState(true);
    else LogMissingOnce(*this, *brain, "NPCTrafficDriver");
    EntityHealth* health = brain->HealthSystem();
    BotMovementController* move = brain->MoveSystem();
    engine::GameObject* attacker = nullptr;
    // An inactive attacker is still faced; the turn is skipped for an unregistered id, a destroyed
    // object, or a brain without health or movement.
    if (!health || !move || LookupEntity(health->LastAttackerId, attacker) == EntityLookup::NotRegistered || !attacker)
        return;
    move->Rotate(attacker->GetTransform().GetPosition() - brain->GetTransform().GetPosition(), engine::Time::DeltaTime());
}

}  // namespace Core::AI::Implementation
