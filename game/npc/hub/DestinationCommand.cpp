/*
 * Drives one NPC to a fixed point by issuing the move again on each update until the controller
 * reports arrival, then halts it.
 */
#include "game/npc/hub/DestinationCommand.h"

#include "game/characters/BotCharacterMovement.h"
#include "game/npc/hub/CommandBody.h"
#include "game/npc/hub/CommandCountdown.h"

void DestinationCommand::EndCommand(Core::AI::ICommandSystem& behaviour) {
    const CommandBody body = CommandBody::Of(behaviour);
    if (body.move) body.Halt();
    isComplete_ = true;
}

void DestinationCommand::UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) {
    if (isComplete_) return;
    const CommandBody body = CommandBody::Of(behaviour);
    // Returning before the countdown means BlinkTime does not run down while a part is absent.
    if (!body.move || !body.navigation || !body.motor) return;
    // With BlinkTime 0.05 and delta 0.1 the value drops to -0.05 and fires.
    if (Core::AI::CountDown(BlinkTime, delta)) {
        body.Blink(Destination);
        BlinkTime = 0;
        isComplete_ = true;
    }
    body.Enable(true);
    if (body.move->IsAtDestination(Destination)) {
        body.Halt();
        isComplete_ = true;
    } else {
        body.MoveTo(Destination, Speed, IsSprint);
    }
}
