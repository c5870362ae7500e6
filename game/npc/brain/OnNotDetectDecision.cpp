/*
 * Negates the shared player test, so a failed detection for whatever reason answers true. A
 * missing brain is the exception: it answers false, not true.
 */
#include "game/npc/brain/OnNotDetectDecision.h"

#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnNotDetectDecision, "OnNotDetectDecision") {
    t.Field("_characterDetection", &OnNotDetectDecision::_characterDetection);
}

bool OnNotDetectDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    return !DetectsPlayer(*this, *brain, _characterDetection);
}

}  // namespace Core::AI::Implementation
