#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

// A leave-area trigger: a collider tagged nameTag leaving it fails the current side mission.
class EndCallForMissionController : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(EndCallForMissionController, engine::Component)
public:
    std::string nameTag;

    void OnTriggerExit(engine::Collider& other) override;
};
