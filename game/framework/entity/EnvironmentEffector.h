/*
 * Declares the abstract component through which an explosion's radius, force and position reach an
 * object that can be pushed.
 */
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/framework/entity/DetectionType.h"

// Receiver of explosion pushes.
class EnvironmentEffector : public engine::Component {
    GT_TYPE(EnvironmentEffector, engine::Component)
public:
    virtual ::DetectionType DetectionType() const = 0;
    virtual void AddExplosionForce(float radius, float force, const glm::vec3& position) = 0;
};
