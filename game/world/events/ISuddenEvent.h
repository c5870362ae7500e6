#pragma once
#include <string>

#include <glm/vec3.hpp>

class IObjectManager;

// One kind of sudden event as its manager runs it.
class ISuddenEvent {
public:
    virtual ~ISuddenEvent() = default;
    virtual const std::string& EventName() const = 0;
    // Places the event's objects near refPoint.
    virtual void Execute(IObjectManager& manager, const glm::vec3& refPoint) = 0;
    virtual float EventTime() const = 0;
    virtual bool HasWarning() const = 0;
    virtual const std::string& EventSound() const = 0;
};
