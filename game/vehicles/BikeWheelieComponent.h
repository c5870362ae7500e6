#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/entity/IVehicleController.h"

namespace engine {
class Transform;
}

// Lifts and tilts a motorbike's visual root into a wheelie pose while the wheelie action is held.
class BikeWheelieComponent : public engine::Component {
    GT_TYPE(BikeWheelieComponent, engine::Component)
public:
    engine::Ref<IVehicleController> _bikeController;
    engine::Ref<engine::Transform> _view;
    float wheelieSpeed = 0;
    glm::vec3 wheeliePosition{0};
    glm::vec3 wheelieEulerAngle{0};
    engine::Ref<engine::Transform> targetFrontWheel;
    engine::Ref<engine::Transform> refFrontWheelTf;

    bool IsWheelie() const { return isWheelie_; }
    void SetIsWheelie(bool value) { isWheelie_ = value; }

protected:
    void Start() override;
    void Update() override;

private:
    bool isWheelie_ = false;
};
