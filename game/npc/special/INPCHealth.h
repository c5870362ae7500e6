#pragma once
#include "engine/core/Event.h"
#include "game/framework/entity/IObjectHealth.h"

namespace Core::AI::Special {

class INPCHealth : public IObjectHealth {
public:
    // Raised when the dead NPC is removed.
    virtual engine::Event<>& OnCompleteDestroyedEvt() = 0;
    virtual bool OnStunned() const = 0;
};

}  // namespace Core::AI::Special
