#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class VehicleInteractive;

// Hands entity ids to listed hand-placed cars (the tutorial's), so a player who has not finished
// the gameplay tutorial can enter them. Checked once, when the scene starts.
class ActiveAllCarNonTrafficController : public engine::Component {
    GT_TYPE(ActiveAllCarNonTrafficController, engine::Component)
public:
    std::vector<engine::Ref<VehicleInteractive>> listVehicleInteractives;

    bool IsDone() const { return done_; }

protected:
    void Start() override;

private:
    engine::Routine ActivateForTutorial();

    bool done_ = false;
};
