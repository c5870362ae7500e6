#pragma once

namespace Core::AI {

// The object a scripted command drives (the NPC's command behaviour).
class ICommandSystem {
public:
    virtual ~ICommandSystem() = default;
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
