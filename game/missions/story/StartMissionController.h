#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

// A trigger that starts the running story mission's clock once, then hides itself.
class StartMissionController : public engine::Component, public engine::ICollisionListener {
    GT_TYPE(StartMissionController, engine::Component)
public:
    std::string tagCollider;

    void OnTriggerEnter(engine::Collider& other) override;
};
