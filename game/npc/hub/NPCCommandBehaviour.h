#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "game/framework/entity/CharacterComponent.h"
#include "game/npc/brain/ICommand.h"

class Character;

// The NPC's end of scripted commands: the hub's queues and the brain's command action drive the
// NPC through it.
class NPCCommandBehaviour : public CharacterComponent, public Core::AI::ICommandSystem {
    GT_TYPE(NPCCommandBehaviour, CharacterComponent)
public:
    // Caches the brain and the character of its object; the brain calls it at creation.
    void Initialize();
    // One update of the given command.
    void Execute(Core::AI::ICommand& command, float delta);
    // One update of the command set with SetCommand; nothing without one.
    void UpdateProcess(float delta);
    int EntityID() const;
    const std::shared_ptr<Core::AI::ICommand>& CurrentCommand() const { return currentCommand_; }

    // ICommandSystem
    engine::Transform* Target() const override;
    NPCBrainStateMachine* Hub() const override { return stateMachine_.Get(); }
    void SetCommand(std::shared_ptr<Core::AI::ICommand> command) override { currentCommand_ = std::move(command); }

private:
    engine::Ref<NPCBrainStateMachine> stateMachine_;
    engine::Ref<Character> character_;
    std::shared_ptr<Core::AI::ICommand> currentCommand_;
};
