#pragma once
#include <memory>

namespace engine {
class Transform;
}
class NPCBrainStateMachine;

namespace Core::AI {

class ICommand;

// The object a scripted command drives (the NPC's command behaviour).
class ICommandSystem {
public:
    virtual ~ICommandSystem() = default;
    // The NPC's transform; null once the NPC is gone.
    virtual engine::Transform* Target() const = 0;
    // The NPC's brain, through whose cached references a command reaches the rest of the NPC.
    virtual NPCBrainStateMachine* Hub() const = 0;
    virtual void SetCommand(std::shared_ptr<ICommand> command) = 0;
};

// One scripted NPC command; it ends itself.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual bool IsComplete() const = 0;
    virtual void EndCommand(ICommandSystem& behaviour) = 0;
    virtual void UpdateCommand(ICommandSystem& behaviour, float delta) = 0;
};

}  // namespace Core::AI
