/*
 * Passes explosion pushes to a character's motor and reports which detection type the character
 * counts as. Both methods look a missing component up on demand, so they also work before Start
 * has cached it.
 */
#include "game/characters/CharacterEnvironmentEffector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterMotor.h"
#include "game/framework/entity/Entity.h"

GT_DEFINE_TYPE(CharacterEnvironmentEffector, "CharacterEnvironmentEffector") {}

void CharacterEnvironmentEffector::Start() {
    entity = GetComponent<::Entity>();
    movement = GetComponent<engine::CharacterMotor>();
}

::DetectionType CharacterEnvironmentEffector::DetectionType() const {
    const ::Entity* e = entity ? entity.Get() : GetComponent<::Entity>();
    return e ? e->detectionType : ::DetectionType::CHARACTER;
}

void CharacterEnvironmentEffector::AddExplosionForce(float radius, float force, const glm::vec3& position) {
    engine::CharacterMotor* motor = movement ? movement.Get() : GetComponent<engine::CharacterMotor>();
    if (!motor) return;
    motor->SetUnconstrainedTimer(0.1f);
    motor->AddExplosionForce(force, position, radius);
    // A straight upward push of the full force, regardless of radius and distance, added to the
    // radial one.
    motor->AddForce(glm::vec3(0, 1, 0) * force);
}
