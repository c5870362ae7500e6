/*
 * Registers the decision base, exposing Mirror as a content field.
 */
#include "game/npc/brain/StateDecision.h"

namespace Core::AI {

GT_DEFINE_TYPE(StateDecision, "StateDecision") {
    t.Field("Mirror", &StateDecision::Mirror);
}

}  // namespace Core::AI
