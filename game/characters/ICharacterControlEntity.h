#pragma once
#include "game/framework/entity/RequestSwitchControl.h"

// A character's vehicle entry as the on-foot player controller sees it: the switch requests it
// raises on entering a vehicle, and whether an entry or exit is under way.
class ICharacterControlEntity {
public:
    virtual ~ICharacterControlEntity() = default;
    virtual OnSwitchControlRequest& RequestSwitchEvt() = 0;
    virtual bool IsInTransition() const = 0;
};
