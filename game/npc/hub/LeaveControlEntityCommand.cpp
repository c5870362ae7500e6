/*
 * Waits out Time, switches off the NPC's movement parts and asks its control entity to begin the
 * exit. Completion arrives later through the exit's callback, so the command stays incomplete in
 * between.
 */
#include "game/npc/hub/LeaveControlEntityCommand.h"

#include "engine/core/Log.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/hub/CommandBody.h"
#include "game/npc/hub/CommandCountdown.h"
#include "game/npc/hub/NPCControlEntity.h"

void LeaveControlEntityCommand::EndCommand(Core::AI::ICommandSystem&) {
    isComplete_ = true;
    Time = 0;
}

void LeaveControlEntityCommand::UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) {
    if (isComplete_ || !behaviour.Hub()) return;
    if (!Core::AI::CountDown(Time, delta)) return;
    const CommandBody body = CommandBody::Of(behaviour);
    body.Enable(false);
    if (NPCControlEntity* control = body.brain->ControlEntityBehaviour()) {
        // A weak pointer lets the queue drop the command during the exit without the callback
        // touching freed memory.
        std::weak_ptr<LeaveControlEntityCommand> self = weak_from_this();
        GT_FAIL_IF(self.expired(), "LeaveControlEntityCommand: not held by a shared pointer; the exit is not started");
        control->ExitEntity([self] {
            if (auto command = self.lock()) command->isComplete_ = true;
        });
    }
    // Zero disarms the countdown, so updates during the exit do not request it again.
    Time = 0;
}
