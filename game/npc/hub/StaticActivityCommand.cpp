/*
 * Counts an activity's time down and shows its clip at the matching progress on each update.
 * Running out of time and EndCommand finish alike: the agent stops the activity and the command is
 * marked complete.
 */
#include "game/npc/hub/StaticActivityCommand.h"

#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/hub/CommandCountdown.h"
#include "game/npc/pedestrians/PedestrianAgent.h"

namespace {
PedestrianAgent* AgentOf(Core::AI::ICommandSystem& behaviour) {
    NPCBrainStateMachine* brain = behaviour.Hub();
    return brain ? brain->PedestrianAgentBehaviour() : nullptr;
}
}  // namespace

// Time is what remains, so a TargetTime of 4 with Time at 1 gives (4 - 1) / 4 = 0.75.
float StaticActivityCommand::Progress() const {
    return TargetTime > 0 ? (TargetTime - Time) / TargetTime : 0.0f;
}

void StaticActivityCommand::EndCommand(Core::AI::ICommandSystem& behaviour) {
    if (PedestrianAgent* agent = AgentOf(behaviour)) agent->StopActivity();
    Time = 0;
    isComplete_ = true;
}

void StaticActivityCommand::UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) {
    if (isComplete_) return;
    PedestrianAgent* agent = AgentOf(behaviour);
    if (Core::AI::CountDown(Time, delta)) {
        if (agent) agent->StopActivity();
        Time = 0;
        isComplete_ = true;
        return;
    }
    if (agent) agent->PlayActivity(ActivityID, Progress());
}
