/*
 * On each execution this cancels the NPC's navigation path, stops its controller and turns it
 * toward the last reaction position. A machine that is not an NPCBrainStateMachine is left alone.
 */
#include "game/npc/brain/StopMovementAction.h"

#include "engine/core/GameObject.h"
#include "game/characters/BotMovementController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/stress/CharacterReaction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(StopMovementAction, "StopMovementAction") {}

void StopMovementAction::Execute(IStateMachine& machine, float delta) {
    auto* brain = dynamic_cast<NPCBrainStateMachine*>(&machine);
    if (!brain) return;
    if (NPCNavmeshSystem* nav = brain->NavigationSystem()) nav->CancelPath();
    BotMovementController* move = brain->MoveSystem();
    if (!move) return;
    move->Stop(true);
    // The turn needs a direction, not a point: an NPC at x = 1 with a scare at x = 4 gets +3 along
    // x.
    if (const CharacterReaction* reaction = brain->ReactionSystem())
        move->Rotate(reaction->LastReactionPos() - brain->GetTransform().GetPosition(), delta);
}

}  // namespace Core::AI::Implementation
