#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "game/vehicles/ITrafficDriverSeating.h"

namespace engine {
class GameObject;
}
class NPCGraphicData;
class NPCTrafficDriver;

// Seats NPC drivers in traffic cars, from a pool of plain pedestrians that grows as needed, and
// starts the traffic once it is there to seat them.
class TrafficPedestrianSystem : public engine::Component, public ITrafficDriverSeating {
    GT_TYPE(TrafficPedestrianSystem, engine::Component)
public:
    static TrafficPedestrianSystem* Instance() { return engine::SceneSingleton<TrafficPedestrianSystem>::Instance(); }

    std::vector<std::shared_ptr<NPCGraphicData>> pedestrianPool;
    engine::TemplateRef pedestrianTemplate;

    void OnVehicleSpawnCallback(VehicleInteractive* vehicleInteractive) override;
    int PoolSize() const { return static_cast<int>(pedestrians_.size()); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    NPCTrafficDriver* TakeFreePedestrian(const engine::GameObject& near);
    std::vector<engine::Ref<NPCTrafficDriver>> pedestrians_;
};
