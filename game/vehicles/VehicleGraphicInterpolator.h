#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// One wheel corner: the simulated wheel and the models that copy its pose.
struct InterpolatorObject {
    GT_RECORD(InterpolatorObject)
public:
    engine::Ref<engine::Transform> stateTransform;
    std::vector<engine::Ref<engine::Transform>> targets;
    bool IsUpdatePos = false;
    bool IsUpdateRot = false;

    void SetTarget(const std::vector<engine::Ref<engine::Transform>>& newTargets) { targets = newTargets; }
    void Clear();
    void Copy() const;
};

// Makes the wheel models follow the simulated wheels after each frame's updates.
class VehicleGraphicInterpolator : public engine::Component {
    GT_TYPE(VehicleGraphicInterpolator, engine::Component)
public:
    engine::Ref<engine::Transform> graphicRoot;
    // Corners without a record are skipped.
    std::vector<InterpolatorObject> wheelFR, wheelFL, wheelBR, wheelBL;
    bool EnableWheelInterpolator = true;

    engine::Transform* GraphicRoot() const { return graphicRoot.Get(); }
    InterpolatorObject* WheelFR() { return wheelFR.empty() ? nullptr : &wheelFR.front(); }
    InterpolatorObject* WheelFL() { return wheelFL.empty() ? nullptr : &wheelFL.front(); }
    InterpolatorObject* WheelBR() { return wheelBR.empty() ? nullptr : &wheelBR.front(); }
    InterpolatorObject* WheelBL() { return wheelBL.empty() ? nullptr : &wheelBL.front(); }
    void Clear();

protected:
    void LateUpdate() override;
};
