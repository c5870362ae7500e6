#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// A vehicle placed in the city by hand (not a traffic copy): nothing hands its seat an id, so it
// registers itself once the entity registry exists, and can then be entered.
class ParkedVehicleRegistration : public engine::Component {
    GT_TYPE(ParkedVehicleRegistration, engine::Component)

protected:
    void Start() override;

private:
    engine::Routine WaitForRegistry();
};
