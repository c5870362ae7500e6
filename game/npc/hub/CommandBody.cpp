/*
 * Gathers the parts of an NPC's body from its brain and drives them together for the hub's
 * commands. Of returns a new set by value, and the commands here fetch one per call instead of
 * keeping it. Enable tolerates absent parts, but Blink, Halt and MoveTo dereference move, and
 * MoveTo also navigation, so the caller must check those first.
 */
#include "game/npc/hub/CommandBody.h"

#include "engine/physics/CharacterMotor.h"
#include "game/characters/BotCharacterMovement.h"
#include "game/npc/NPCBrainStateMachine.h"
#include "game/npc/NPCNavmeshSystem.h"
#include "game/npc/brain/ICommand.h"

CommandBody CommandBody::Of(Core::AI::ICommandSystem& behaviour) {
    CommandBody body;
    body.brain = behaviour.Hub();
    if (!body.brain) return body;
    body.move = body.brain->CMMoveSystem();
    body.navigation = body.brain->NavigationSystem();
    body.motor = body.brain->CoreMovement();
    return body;
}

// SetEnabled runs only on a real change, so commands can call this on every update.
void CommandBody::Enable(bool isEnabled) const {
    if (move && move->IsEnabled() != isEnabled) move->SetEnabled(isEnabled);
    if (navigation && navigation->IsEnabled() != isEnabled) navigation->SetEnabled(isEnabled);
    if (motor && motor->IsEnabled() != isEnabled) motor->SetEnabled(isEnabled);
}

void CommandBody::Blink(const glm::vec3& position) const {
    Halt();
    move->SetPositionAndRotation(position, glm::quat(1, 0, 0, 0));
}

void CommandBody::Halt() const {
    move->SetIsSprint(false);
    move->Stop(true);
}

void CommandBody::MoveTo(const glm::vec3& target, float speed, bool sprint) const {
    move->SetIsSprint(sprint);
    move->_speed = speed;
    // Lifts the stop that an earlier Halt put on the controller.
    move->Stop(false);
    navigation->SetTargetPosition(target, true);
}
