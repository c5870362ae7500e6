/*
 * Measures how long the NPC has been standing, using StationaryTime in the status record, which
 * OnReactionDecision sets back to zero.
 */
#include "game/npc/brain/OnStationaryDecision.h"

#include "engine/core/Time.h"
#include "game/characters/BotMovementController.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/brain/BrainActionSupport.h"
#include "game/npc/stress/CharacterReaction.h"

namespace Core::AI::Implementation {

GT_DEFINE_TYPE(OnStationaryDecision, "OnStationaryDecision") {
    t.Field("_stationTime", &OnStationaryDecision::_stationTime);
}

bool OnStationaryDecision::Decide(IStateMachine& machine) {
    NPCBrainStateMachine* brain = AsBrain(machine, *this);
    if (!brain) return false;
    MachineStatusState state = brain->StatusState();
    // The clock advances before the stress and movement tests, so it also runs during asks that
    // answer false.
    state.StationaryTime += engine::Time::DeltaTime();
    brain->SetStatusState(state);
    if (const CharacterReaction* reaction = brain->ReactionSystem(); reaction && reaction->OnHighStress()) return false;
    BotMovementController* move = brain->MoveSystem();
    if (!move || !move->OnStationary()) return false;
    // Strictly greater: with _stationTime 2 and steps of 0.5, the fourth ask still fails and the
    // fifth holds.
    return state.StationaryTime > _stationTime;
}

}  // namespace Core::AI::Implementation
