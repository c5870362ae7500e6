#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CallVehicleController;

// Scene binding of a mission that starts at the wheel: once the scene has started it calls the
// vehicle and seats a player who is on foot in it. A player already driving keeps that car.
class CallVehicleOnStart : public engine::Component {
    GT_TYPE(CallVehicleOnStart, engine::Component)
public:
    engine::Ref<CallVehicleController> _callVehicleController;
    bool seatPlayer = true;

protected:
    void Update() override;

private:
    bool done_ = false;
};
