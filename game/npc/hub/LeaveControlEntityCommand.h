#pragma once
#include <memory>

#include "game/npc/brain/ICommand.h"

// After Time, starts the NPC's exit from its passenger seat; complete once it stands outside.
// Owned by a shared pointer: the exit's callback holds it weakly.
class LeaveControlEntityCommand : public Core::AI::ICommand,
                                  public std::enable_shared_from_this<LeaveControlEntityCommand> {
public:
    float Time = 0;

    bool IsComplete() const override { return isComplete_; }
    void SetIsComplete(bool value) { isComplete_ = value; }
    void EndCommand(Core::AI::ICommandSystem& behaviour) override;
    void UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) override;

private:
    bool isComplete_ = false;
};
