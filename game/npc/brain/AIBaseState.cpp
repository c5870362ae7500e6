/*
 * Binds the state number to the key "runtimeID" in the type's field table.
 */
#include "game/npc/brain/AIBaseState.h"

namespace Core::AI {

GT_DEFINE_TYPE(AIBaseState, "AIBaseState") {
    t.Field("runtimeID", &AIBaseState::runtimeID);
}

}  // namespace Core::AI
