#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}
class GraphicTransformInterpolator;
class VehicleGraphicInterpolator;

// Per distance band of a traffic car: the body's own interpolation near, the cheaper graphic
// interpolation far, nothing culled.
class TrafficVehicleInterpolateHandler : public engine::Component {
    GT_TYPE(TrafficVehicleInterpolateHandler, engine::Component)
public:
    engine::Ref<GraphicTransformInterpolator> interpolator;
    engine::Ref<VehicleGraphicInterpolator> wheelInterpolator;
    engine::Ref<engine::Rigidbody> rigidbody;

    void OnLODChanged(int band);

protected:
    void Awake() override;
};
