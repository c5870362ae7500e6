#pragma once
#include "engine/core/Ref.h"
#include "game/npc/brain/ICommand.h"

class Interactive;

// After Time, the NPC stands still and uses TargetInteractive (a car's passenger seats).
class InteractActivityCommand : public Core::AI::ICommand {
public:
    float Time = 0;
    engine::Ref<Interactive> TargetInteractive;

    bool IsComplete() const override { return isComplete_; }
    void SetIsComplete(bool value) { isComplete_ = value; }
    void EndCommand(Core::AI::ICommandSystem& behaviour) override;
    void UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) override;

private:
    bool isComplete_ = false;
};
