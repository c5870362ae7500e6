#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/traffic/LaneGraph.h"

class AIAutoDrive;
class NPCGraphicData;
class NPCTrafficDriver;

// Until the police response lands: a reported theft sends one police car after the player, from
// the nearest lane start at least minSpawnDistance away and out of the camera's view. On arrival
// its officer steps out at the car's first spawn point.
class InterimPoliceDispatcher : public engine::Component {
    GT_TYPE(InterimPoliceDispatcher, engine::Component)
public:
    engine::TemplateRef policeCar;
    std::shared_ptr<NPCGraphicData> officerLook;
    engine::TemplateRef officerTemplate;
    std::string lanes = "navigation/city/TrafficLanes.json";
    float minSpawnDistance = 120;

    AIAutoDrive* Car() const { return car_.Get(); }
    bool Arrived() const { return arrived_; }
    // False (logged) when no lane start qualifies or the car cannot be made.
    bool Dispatch();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnVehicleTheft(int seatId, int thiefId);
    void OnArrived();
    NPCTrafficDriver* Officer();

    engine::LaneGraph graph_;
    bool graphLoaded_ = false;
    bool arrived_ = false;
    engine::Ref<AIAutoDrive> car_;
    engine::Ref<NPCTrafficDriver> officer_;
};
