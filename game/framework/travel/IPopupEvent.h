#pragma once
#include <string>

#include "engine/core/Event.h"

// A popup the world-event director can open; it asks to be closed through OnCloseEvt with its
// event id.
class IPopupEvent {
public:
    virtual ~IPopupEvent() = default;
    virtual const std::string& EventID() const = 0;
    virtual void SetEventID(const std::string& id) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual engine::Event<const std::string&>& OnCloseEvt() = 0;
};
