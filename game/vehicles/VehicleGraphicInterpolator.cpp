/*
 * Copies the pose of each simulated wheel to its models in LateUpdate. Each corner works alone,
 * and a missing corner, simulated wheel or model is skipped without stopping the rest.
 */
#include "game/vehicles/VehicleGraphicInterpolator.h"

GT_DEFINE_TYPE(InterpolatorObject, "InterpolatorObject") {
    t.Field("stateTransform", &InterpolatorObject::stateTransform)
        .Field("targets", &InterpolatorObject::targets)
        .Field("IsUpdatePos", &InterpolatorObject::IsUpdatePos)
        .Field("IsUpdateRot", &InterpolatorObject::IsUpdateRot);
}

// An absent corner is an empty list in data (a list of at most one record).
GT_DEFINE_TYPE(VehicleGraphicInterpolator, "VehicleGraphicInterpolator") {
    t.Field("graphicRoot", &VehicleGraphicInterpolator::graphicRoot)
        .Field("wheelFR", &VehicleGraphicInterpolator::wheelFR)
        .Field("wheelFL", &VehicleGraphicInterpolator::wheelFL)
        .Field("wheelBR", &VehicleGraphicInterpolator::wheelBR)
        .Field("wheelBL", &VehicleGraphicInterpolator::wheelBL)
        .Field("EnableWheelInterpolator", &VehicleGraphicInterpolator::EnableWheelInterpolator);
}

// stateTransform is kept, so the corner can be given new targets later. Copy does nothing until
// IsUpdateRot is set again.
void InterpolatorObject::Clear() {
    targets.clear();
    IsUpdateRot = false;
}

void InterpolatorObject::Copy() const {
    engine::Transform* state = stateTransform.Get();
    if (!IsUpdateRot || !state) return;
    // The pose is read once, in world space, so models under different parents all land on the
    // same spot.
    const glm::vec3 p = state->GetPosition();
    const glm::quat q = state->GetRotation();
    for (const auto& t : targets)
        if (t) t->SetPositionAndRotation(p, q);
}

void VehicleGraphicInterpolator::Clear() {
    for (InterpolatorObject* w : {WheelFR(), WheelFL(), WheelBR(), WheelBL()})
        if (w) w->Clear();
}

// EnableWheelInterpolator stops the copying without clearing targets, so switching it back on
// resumes with the same models.
void VehicleGraphicInterpolator::LateUpdate() {
    if (!EnableWheelInterpolator) return;
    for (InterpolatorObject* w : {WheelFR(), WheelFL(), WheelBR(), WheelBL()})
        if (w) w->Copy();
}
