#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/framework/util/InstanceGroup.h"
#include "game/vehicles/TrafficDataLibrary.h"

namespace engine {
class GameObject;
}

// The pool of drivable copies of the traffic models, one group per model, and the lookup of
// city vehicle templates by number.
class TrafficVehicleSystem : public engine::Component {
    GT_TYPE(TrafficVehicleSystem, engine::Component)
public:
    using Group = InstanceGroup<engine::Ref<engine::GameObject>>;

    static TrafficVehicleSystem* Instance() { return engine::SceneSingleton<TrafficVehicleSystem>::Instance(); }

    std::shared_ptr<TrafficDataLibrary> _library;
    std::shared_ptr<VehicleDataLibrary> _vehicleDataLibrary;
    std::vector<Group> groupList;
    std::unordered_map<std::string, engine::TemplateRef> vehicleDict;

    void Initialization();
    // A switched-off copy of the model (a new one when all are out); false for an unknown id.
    bool GetAvailableInstance(const std::string& id, engine::GameObject*& instance);
    bool HasActiveInstance(const Group& group, engine::GameObject*& activeInstance) const;
    Group* GetInstanceGroup(const std::string& id);
    const engine::TemplateRef* GetCityVehicle(int id) const;
    // The model's graphic; null for an id it does not know.
    const engine::TemplateRef* VehicleGraphic(const std::string& id) const;
    const engine::TemplateRef* DrivingTemplate(const std::string& id) const;

protected:
    void Start() override;

private:
    engine::GameObject* MakeCopy(const VehicleData& data);
    bool initialized_ = false;
};
