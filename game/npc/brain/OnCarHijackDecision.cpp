/*
 * Tells whether a car hijack is under way for an NPC whose character has the configured role. A
 * missing driver is logged and answers false, as does a missing character.
 */
#include "game/npc/brain/OnCarHijackDecision.h"

#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCTrafficDriver.h"
#include "game/npc/brain/BrainActionSupport.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnCarHijackDecision, "OnCarHijackDecision") {
    t.Field("role", &OnCarHijackDecision::role);
}

bool OnCarHijackDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    MachineStatusState state = brain->StatusState();
    // Written before any test, so each ask restarts the one-second countdown even when the answer
    // is false.
    state.CurrentTransitionTime = 1.0f;
    brain->SetStatusState(state);
    NPCTrafficDriver* driver = brain->TrafficDriver();
    if (!driver) {
        LogMissingOnce(*this, *brain, "NPCTrafficDriver");
        return false;
    }
    Character* character = brain->GetCharacter();
    return character && character->Role() == role && driver->IsCarHijacking;
}

}  // namespace Core::AI::Implementation
