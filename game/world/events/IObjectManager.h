#pragma once
#include <string>

namespace engine {
class GameObject;
}
class ISuddenObject;

// The pools sudden events take their objects from, and the count of each event's live objects.
class IObjectManager {
public:
    virtual ~IObjectManager() = default;
    // An inactive pooled object of that template id; null for an unknown id.
    virtual engine::GameObject* GetInstance(const std::string& id) = 0;
    virtual void SetObjectPerSession(ISuddenObject* target, const std::string& id) = 0;
};
