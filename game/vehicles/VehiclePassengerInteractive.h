/*
 * Holds the data of one passenger place, a time and two transform handles, and leaves all
 * behaviour to the code that reads it.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

// Marks a passenger place of a vehicle.
class VehiclePassengerInteractive : public engine::Component {
    GT_TYPE(VehiclePassengerInteractive, engine::Component)
public:
    float interactiveTime = 0;
    engine::Ref<engine::Transform> _enterPos;
    engine::Ref<engine::Transform> _sitPos;

    engine::Transform* EnterPos() const { return _enterPos.Get(); }
    engine::Transform* SitPos() const { return _sitPos.Get(); }
};
