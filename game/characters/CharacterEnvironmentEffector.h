/*
 * Declares the component through which explosions reach a character's motor; its two references
 * are caches filled in Start, and the methods fall back to a lookup while they are empty.
 */
#pragma once
#include "engine/core/Ref.h"
#include "game/framework/entity/EnvironmentEffector.h"

namespace engine {
class CharacterMotor;
}
class Entity;

// A character's receiver of explosion pushes.
class CharacterEnvironmentEffector : public EnvironmentEffector {
    GT_TYPE(CharacterEnvironmentEffector, EnvironmentEffector)
public:
    ::DetectionType DetectionType() const override;
    void AddExplosionForce(float radius, float force, const glm::vec3& position) override;

protected:
    void Start() override;

private:
    engine::Ref<::Entity> entity;
    engine::Ref<engine::CharacterMotor> movement;
};
