/*
 * Contract for running an NPC's decisions through one parameterless call.
 */
#pragma once

namespace Core::AI::Special {

class INPCBrain {
public:
    virtual ~INPCBrain() = default;
    virtual void Execute() = 0;
};

}  // namespace Core::AI::Special
