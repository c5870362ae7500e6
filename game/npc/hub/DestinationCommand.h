#pragma once
#include <glm/vec3.hpp>

#include "game/npc/brain/ICommand.h"

// Walk (or sprint) to a point; when BlinkTime runs out the NPC is put there.
class DestinationCommand : public Core::AI::ICommand {
public:
    glm::vec3 Destination{0};
    float Speed = 0;
    bool IsSprint = false;
    float BlinkTime = 0;

    bool IsComplete() const override { return isComplete_; }
    void SetIsComplete(bool value) { isComplete_ = value; }
    void EndCommand(Core::AI::ICommandSystem& behaviour) override;
    void UpdateCommand(Core::AI::ICommandSystem& behaviour, float delta) override;

private:
    bool isComplete_ = false;
};
