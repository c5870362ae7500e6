/*
 * Passes each step of an NPC brain on to its command behaviour, logs when the brain has none, and
 * quietly does nothing for a machine that is not an NPC brain.
 */
#include "game/npc/brain/CommandAction.h"

#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/hub/NPCCommandBehaviour.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(CommandAction, "CommandAction") {}

void CommandAction::Execute(IStateMachine& machine, float delta) {
    auto* brain = dynamic_cast<NPCBrainStateMachine*>(&machine);
    if (!brain) return;
    if (NPCCommandBehaviour* commands = brain->CommandBehaviour()) commands->UpdateProcess(delta);
    else LogMissingOnce(*this, *brain, "NPCCommandBehaviour");
}

}  // namespace Core::AI::Implementation
