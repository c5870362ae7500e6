/*
 * Declares the link between explosions and the rigid body of an indestructible prop.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/entity/EnvironmentEffector.h"

// Explosions push an indestructible prop about.
class IndestructibleObjectEffector : public EnvironmentEffector {
    GT_TYPE(IndestructibleObjectEffector, EnvironmentEffector)
public:
    // Handed to the body's AddExplosionForce without scaling.
    float upward = 2;
    float forceMultiplier = 10;
    // Set in Awake; when the object has no body, explosions do nothing.
    engine::Ref<engine::Rigidbody> rb;

    ::DetectionType DetectionType() const override { return ::DetectionType::PROP_INTERACTIVE; }
    void AddExplosionForce(float radius, float force, const glm::vec3& position) override;

protected:
    void Awake() override;
};
