#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/entity/EnvironmentEffector.h"

class SoftObject;

// Explosions break a soft prop, or throw it first and break it a few seconds later.
class SoftObjectEffector : public EnvironmentEffector {
    GT_TYPE(SoftObjectEffector, EnvironmentEffector)
public:
    bool enableForce = false;
    engine::Ref<engine::Rigidbody> rb;
    float upward = 2;
    float forceMultiplier = 10;
    float forceAnimDuration = 5;
    engine::Ref<SoftObject> softObject;

    ::DetectionType DetectionType() const override { return ::DetectionType::PROP_INTERACTIVE; }
    void AddExplosionForce(float radius, float force, const glm::vec3& position) override;

protected:
    void Awake() override;

private:
    engine::Routine BreakAfterFlight(glm::vec3 position);
};
