/*
 * Passes the configured detection request to the shared player test and returns its answer;
 * without a brain it answers false, just as its opposite OnNotDetectDecision does.
 */
#include "game/npc/brain/OnDetectEnemyDecision.h"

#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnDetectEnemyDecision, "OnDetectEnemyDecision") {
    t.Field("_characterDetection", &OnDetectEnemyDecision::_characterDetection);
}

bool OnDetectEnemyDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    return DetectsPlayer(*this, *brain, _characterDetection);
}

}  // namespace Core::AI::Implementation
