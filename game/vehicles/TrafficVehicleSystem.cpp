/*
 * Keeps a pool of drivable copies for each traffic model and looks up vehicle templates by id.
 * Initialization builds one group with a first copy per library entry; GetAvailableInstance later
 * hands out an inactive copy and grows the group when there is none. The caller must activate what
 * it receives, since activity is the only mark of use and an inactive copy may be handed out
 * again.
 */
#include "game/vehicles/TrafficVehicleSystem.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/vehicles/TrafficVehicleDriverAgent.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(TrafficVehicleSystem, "TrafficVehicleSystem") {
    t.Field("_library", &TrafficVehicleSystem::_library)
        .Field("_vehicleDataLibrary", &TrafficVehicleSystem::_vehicleDataLibrary);
}

void TrafficVehicleSystem::Start() {
    Initialization();
}

engine::GameObject* TrafficVehicleSystem::MakeCopy(const VehicleData& data) {
    engine::GameObject* copy = engine::Instantiate(data.DrivingVehicle, nullptr, false);
    if (!copy) return nullptr;
    copy->GetTransform().SetParent(&GetTransform(), false);
    // A registry id of its own, so the player can enter it.
    if (auto* seat = copy->GetComponent<VehicleInteractive>()) seat->ForceInit(true);
    return copy;
}

void TrafficVehicleSystem::Initialization() {
    if (initialized_) return;
    // Set before the library check, so a start without a library is not retried by a later call.
    initialized_ = true;
    groupList.clear();
    vehicleDict.clear();
    if (!_library) {
        GT_LOG_ERROR("TrafficVehicleSystem: no traffic library; traffic cars cannot be taken");
        return;
    }
    for (const VehicleData& data : _library->vehicleData) {
        // Skipping repeats keeps one group per id, matching TryGetData, which also returns the
        // first entry.
        if (vehicleDict.contains(data.VehicleID)) {
            GT_LOG_ERROR("TrafficVehicleSystem: traffic model id '" << data.VehicleID
                                                                     << "' repeats; the first entry is kept");
            continue;
        }
        // Recorded before the copy is made, so VehicleGraphic still answers for a model whose copy
        // fails to load.
        vehicleDict[data.VehicleID] = data.GraphicVehicle;
        engine::GameObject* copy = MakeCopy(data);
        if (!copy) {
            GT_LOG_ERROR("TrafficVehicleSystem: the drivable copy of '" << data.VehicleID
                                                                         << "' did not load; its cars are entered as they are");
            // Such a model gets no group, so GetAvailableInstance returns false for it.
            continue;
        }
        if (auto* agent = copy->GetComponent<TrafficVehicleDriverAgent>()) agent->SetUseLifeTime(true);
        // The reference is good only within this pass, as the next emplace_back may move the
        // groups.
        Group& group = groupList.emplace_back(data.VehicleID);
        group.AddInstance(copy);
    }
}

// Despite the name, it finds the first member that is not active in the hierarchy, that is, one
// free for use. Null members are skipped, and the output is null when it returns false.
bool TrafficVehicleSystem::HasActiveInstance(const Group& group, engine::GameObject*& activeInstance) const {
    for (const auto& member : group.instanceGroup)
        if (engine::GameObject* go = member.Get(); go && !go->ActiveInHierarchy()) {
            activeInstance = go;
            return true;
        }
    activeInstance = nullptr;
    return false;
}

TrafficVehicleSystem::Group* TrafficVehicleSystem::GetInstanceGroup(const std::string& id) {
    for (Group& group : groupList)
        if (group.ID() == id) return &group;
    return nullptr;
}

// A model needs an existing group even to grow: an unknown id fails before the library is asked.
// On every failure the instance is left null.
bool TrafficVehicleSystem::GetAvailableInstance(const std::string& id, engine::GameObject*& instance) {
    instance = nullptr;
    Group* group = GetInstanceGroup(id);
    if (!group) return false;
    if (HasActiveInstance(*group, instance)) return true;
    const VehicleData* data = nullptr;
    if (!_library || !_library->TryGetData(id, data)) return false;
    // Every copy is out: one more, keeping its template's lifetime setting.
    instance = MakeCopy(*data);
    if (!instance) return false;
    // Joining the group lets this copy be reused once it is inactive, so the pool grows only to
    // the largest number in use at once.
    group->AddInstance(instance);
    return true;
}

const engine::TemplateRef* TrafficVehicleSystem::GetCityVehicle(int id) const {
    return _vehicleDataLibrary ? _vehicleDataLibrary->GetVehicle(id) : nullptr;
}

const engine::TemplateRef* TrafficVehicleSystem::VehicleGraphic(const std::string& id) const {
    const auto it = vehicleDict.find(id);
    if (it == vehicleDict.end()) {
        GT_LOG_ERROR("TrafficVehicleSystem: no graphic for traffic model '" << id << "'");
        return nullptr;
    }
    // Points into vehicleDict, so it holds while that entry does; callers should not keep it past
    // a rebuild.
    return &it->second;
}

// Reads the library directly, so unlike VehicleGraphic it does not depend on Initialization having
// run. The result points into the library's own entry.
const engine::TemplateRef* TrafficVehicleSystem::DrivingTemplate(const std::string& id) const {
    const VehicleData* data = nullptr;
    return _library && _library->TryGetData(id, data) ? &data->DrivingVehicle : nullptr;
}
