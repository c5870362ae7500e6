/*
 * Switches between physics interpolation and graphic interpolation as a car's distance band
 * changes, so that at most one of them smooths the body at a time. Awake caches the components and
 * subscribes to the band event; OnLODChanged then does all the switching. Each component is
 * optional and skipped when absent.
 */
#include "game/vehicles/TrafficVehicleInterpolateHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/GraphicTransformInterpolator.h"
#include "game/vehicles/VehicleCullBand.h"
#include "game/vehicles/VehicleGraphicInterpolator.h"

GT_DEFINE_TYPE(TrafficVehicleInterpolateHandler, "TrafficVehicleInterpolateHandler") {}

void TrafficVehicleInterpolateHandler::Awake() {
    interpolator = GetComponent<GraphicTransformInterpolator>();
    wheelInterpolator = GetComponent<VehicleGraphicInterpolator>();
    rigidbody = GetComponent<engine::Rigidbody>();
    if (engine::Event<int>* e = FindLODChangedEvent(GetGameObject()))
        e->Add(this, &TrafficVehicleInterpolateHandler::OnLODChanged);
    else
        GT_LOG_ERROR("TrafficVehicleInterpolateHandler on " << GetGameObject().GetName()
                                                            << ": no cullable object");
}

void TrafficVehicleInterpolateHandler::OnLODChanged(int band) {
    using engine::RigidbodyInterpolation;
    GraphicTransformInterpolator* gi = interpolator.Get();
    engine::Rigidbody* rb = rigidbody.Get();
    VehicleGraphicInterpolator* wheels = wheelInterpolator.Get();
    // A culled car needs no smoothing: the graphic is reset and both kinds go off. The wheel
    // setting is left as it was until the next visible band.
    if (band < 0) {
        if (gi) gi->ResetTransform();
        if (rb) rb->SetInterpolation(RigidbodyInterpolation::None);
        if (gi) gi->FlagUpdateInterpolator = false;
    } else if (band == 0) {
        if (rb) rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
        if (gi) {
            // The graphic interpolator is turned off and reset, so no leftover offset adds to the
            // body's own interpolation.
            gi->FlagUpdateInterpolator = false;
            gi->ResetTransform();
        }
        if (wheels) wheels->EnableWheelInterpolator = true;
    } else {
        // Physics interpolation goes off before the graphic one takes over, and the wheels are no
        // longer smoothed at this distance.
        if (rb) rb->SetInterpolation(RigidbodyInterpolation::None);
        if (gi) gi->FlagUpdateInterpolator = true;
        if (wheels) wheels->EnableWheelInterpolator = false;
    }
}
