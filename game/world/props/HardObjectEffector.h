#pragma once
#include "engine/core/Ref.h"
#include "game/framework/entity/EnvironmentEffector.h"

class HardObject;

// Hands explosions to the hard prop on the same object.
class HardObjectEffector : public EnvironmentEffector {
    GT_TYPE(HardObjectEffector, EnvironmentEffector)
public:
    engine::Ref<HardObject> hardObject;

    ::DetectionType DetectionType() const override { return ::DetectionType::PROP_INTERACTIVE; }
    void AddExplosionForce(float radius, float force, const glm::vec3& position) override;

protected:
    void Awake() override;
};
