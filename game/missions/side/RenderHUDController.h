#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

// A destination marker with a small look for the player on foot and a large one in a vehicle.
class RenderHUDController : public engine::Component {
    GT_TYPE(RenderHUDController, engine::Component)
public:
    engine::Ref<engine::GameObject> litterHUD;
    engine::Ref<engine::GameObject> bigHUD;

    void CustomUpdate(bool onCar);
};
