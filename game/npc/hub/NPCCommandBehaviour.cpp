/*
 * Gives commands access to the NPC they act on by passing itself as their ICommandSystem. Execute
 * steps a command supplied by the caller, while UpdateProcess steps the stored one. Initialize has
 * to run first, because Hub and EntityID read the references it caches.
 */
#include "game/npc/hub/NPCCommandBehaviour.h"

#include "engine/core/GameObject.h"
#include "game/framework/entity/Character.h"
#include "game/npc/NPCBrainStateMachine.h"

GT_DEFINE_TYPE(NPCCommandBehaviour, "NPCCommandBehaviour") {}

void NPCCommandBehaviour::Initialize() {
    stateMachine_ = GetComponent<NPCBrainStateMachine>();
    character_ = GetComponent<Character>();
}

void NPCCommandBehaviour::Execute(Core::AI::ICommand& command, float delta) {
    command.UpdateCommand(*this, delta);
}

void NPCCommandBehaviour::UpdateProcess(float delta) {
    // Held for the call: the command may replace itself.
    if (const std::shared_ptr<Core::AI::ICommand> command = currentCommand_) command->UpdateCommand(*this, delta);
}

// Yields 0 when there is no character to ask.
int NPCCommandBehaviour::EntityID() const {
    const Character* character = character_.Get();
    return character ? character->id : 0;
}

engine::Transform* NPCCommandBehaviour::Target() const {
    return &GetTransform();
}
