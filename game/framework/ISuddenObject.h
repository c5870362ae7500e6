#pragma once
#include <string>

#include "engine/core/Event.h"

// An object a sudden event placed in the city. The event's object manager counts it through
// OnDestroyedEvt and clears it away once the player has left all of them behind.
class ISuddenObject {
public:
    virtual ~ISuddenObject() = default;
    virtual bool IsActive() const = 0;
    virtual const std::string& EventID() const = 0;
    virtual void SetEventID(const std::string& id) = 0;
    // Carries the object's EventID; raised when it is gone, in play or forced.
    virtual engine::Event<const std::string&>& OnDestroyedEvt() = 0;
    virtual bool IsOutOfSight(float dist) const = 0;
    // Drops every subscriber of OnDestroyedEvt.
    virtual void Reset() = 0;
    // Deactivates the object and raises OnDestroyedEvt.
    virtual void ForceDestroy() = 0;
};
