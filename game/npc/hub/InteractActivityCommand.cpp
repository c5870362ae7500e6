/*
 * Waits out Time, then switches off the NPC's movement parts and has its interactor use the target
 * once. The command completes in that same update, even when there is no interactor.
 */
#include "game/npc/hub/InteractActivityCommand.h"

#include "game/framework/entity/Interactive.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCInteractor.h"
#include "game/npc/hub/CommandBody.h"
#include "game/npc/hub/CommandCountdown.h"

void InteractActivityCommand::EndCommand(Core::AI::ICommandSystem&) {
    isComplete_ = true;
    Time = 0;
}

void InteractActivityCommand::UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) {
    if (isComplete_) return;
    // A Time of exactly 0 stays waiting here.
    if (!Core::AI::CountDown(Time, delta)) return;
    const CommandBody body = CommandBody::Of(behaviour);
    body.Enable(false);
    if (NPCInteractor* interactor = body.brain ? body.brain->InteractorBehaviour() : nullptr)
        interactor->Interact(TargetInteractive.Get());
    Time = 0;
    isComplete_ = true;
}
