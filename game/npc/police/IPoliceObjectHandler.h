#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class Character;
class NPCConfig;

// What the police manager needs of the object handler that keeps the officers and cars in play.
class IPoliceObjectHandler {
public:
    virtual ~IPoliceObjectHandler() = default;

    virtual std::vector<engine::Ref<engine::GameObject>>& ActivePoliceList() = 0;
    virtual std::vector<engine::Ref<engine::GameObject>>& ActivePolicePedList() = 0;
    virtual int ActivePoliceCount() const = 0;
    virtual void SetActivePoliceCount(int count) = 0;
    // Police cars handed out to waves and still in use.
    virtual int ActiveVehicleCount() const { return 0; }
    virtual void AddPolice(engine::GameObject& police) = 0;
    virtual void RemoveVehicle(int remainsVehicleWanted) = 0;
    virtual void ResetActiveList() = 0;
    virtual bool IsPoliceAround(engine::GameObject& character) = 0;
    virtual void SetTarget(Character* target) = 0;
    // The police skin's runtime id; 0 when none is set.
    virtual int PoliceSkinRuntimeID() const = 0;
    virtual const NPCConfig* PolicePedBehavior() const = 0;
    virtual std::vector<engine::GameObject*> GetNearestCars(const glm::vec3& position, float radius) = 0;
};
