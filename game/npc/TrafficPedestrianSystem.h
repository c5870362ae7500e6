#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/vehicles/ITrafficDriverSeating.h"

namespace engine {
class GameObject;
class TrafficSystem;
}  // namespace engine
class NPCGraphicData;

// Seats a driver in every traffic car as it is set up: a copy of a skin's graphic on the seat,
// and behind it a pooled pedestrian agent in the same skin, kept inactive, that the seat records
// as its driver. Starts the traffic once the pedestrian pool exists.
class TrafficPedestrianSystem : public engine::Component, public ITrafficDriverSeating {
    GT_TYPE(TrafficPedestrianSystem, engine::Component)
public:
    // Null until the start has run; no scene search.
    static TrafficPedestrianSystem* Instance() { return instance_.Get(); }

    std::vector<std::shared_ptr<NPCGraphicData>> pedestrianPool;
    // Not read: drivers come from the pedestrian pool.
    engine::TemplateRef pedestrianTemplate;
    bool legacyRagdollSystem = false;

    void OnVehicleSpawnCallback(VehicleInteractive* vehicleInteractive) override;
    // The first skin of pedestrianPool with that avatar id; null when none.
    NPCGraphicData* GetPedestrianDataByAvatar(const std::string& avatar) const;
    engine::GameObject* TargetGraphic() const { return targetGraphic_.Get(); }
    engine::TrafficSystem* TrafficComponent() const { return trafficComponent_.Get(); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void StartTraffic();

    static inline engine::Ref<TrafficPedestrianSystem> instance_;
    engine::Ref<engine::TrafficSystem> trafficComponent_;
    engine::Ref<engine::GameObject> targetGraphic_;
    bool started_ = false;
};
