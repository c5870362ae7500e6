/*
 * Does nothing each tick, leaving the NPC's movement to others.
 */
#include "game/npc/brain/RagdollAction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(RagdollAction, "RagdollAction") {}

void RagdollAction::Execute(IStateMachine&, float) {}

}  // namespace Core::AI::Implementation
