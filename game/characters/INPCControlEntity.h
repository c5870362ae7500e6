#pragma once
#include "engine/core/Event.h"

// The passenger logic of an NPC, as its animator hears the vehicle door: raised at the step of
// an enter or exit sequence at which the door opens, and at the one at which it closes.
class INPCControlEntity {
public:
    virtual ~INPCControlEntity() = default;
    virtual engine::Event<>& OnEnterEntityEvt() = 0;
    virtual engine::Event<>& OnCloseEntityEvt() = 0;
};
