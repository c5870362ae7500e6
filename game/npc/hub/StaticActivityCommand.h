#pragma once
#include <string>

#include "game/npc/brain/ICommand.h"

// Plays an activity clip of the NPC's activity library, shown at the command's progress.
class StaticActivityCommand : public Core::AI::ICommand {
public:
    std::string ActivityID;
    float Time = 0;
    float TargetTime = 0;

    // 0 at the start, 1 at the end; 0 for a command without a duration.
    float Progress() const;
    bool IsComplete() const override { return isComplete_; }
    void SetIsComplete(bool value) { isComplete_ = value; }
    void EndCommand(Core::AI::ICommandSystem& behaviour) override;
    void UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) override;

private:
    bool isComplete_ = false;
};
