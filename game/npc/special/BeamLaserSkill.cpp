/*
 * Fires an instant laser: the beam is spawned and coloured first, then a ray from the same point
 * along the same direction deals the damage. The two are independent, so a missing effect does not
 * stop the hit. SpawnBeam is a free function because LaserShot uses it too.
 */
#include "game/npc/special/BeamLaserSkill.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/BeamEffect.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(BeamLaserSkill, "BeamLaserSkill") {
    t.Field("beamDistance", &BeamLaserSkill::beamDistance)
        .Field("beamFX", &BeamLaserSkill::beamFX)
        .Field("beamColor", &BeamLaserSkill::beamColor);
}

engine::BeamEffect* SpawnBeam(const engine::TemplateRef& beamFX, const glm::vec3& at,
                              const glm::vec3& forward) {
    // A zero vector gives no direction to look in, so the beam keeps the identity rotation.
    const glm::quat rotation =
        glm::length(forward) > 0 ? engine::math::LookRotation(forward) : glm::quat(1, 0, 0, 0);
    engine::GameObject* copy = engine::Instantiate(beamFX, at, rotation);
    return copy ? copy->GetComponent<engine::BeamEffect>() : nullptr;
}

void BeamLaserSkill::Execute(const glm::vec3& attackPoint, const glm::vec3& direction,
                             const AttackInfo& info) {
    const glm::vec3 n = Normalised(direction);
    engine::BeamEffect* beam = !beamFX.Empty() ? SpawnBeam(beamFX, attackPoint, n) : nullptr;
    if (beam) {
        beam->SetColor(beamColor);
        beam->SetAnimationSpeed(attackRate);
    } else if (!warnedNoBeam_) {
        // The damage still lands; only the look is missing.
        warnedNoBeam_ = true;
        GT_CLOG_ERROR("no beam effect to show");
    }
    // Also stored when null, so LastBeam never reports the beam of an earlier use.
    lastBeam_ = beam;
    glm::vec3 hit;
    // RayDamage needs somewhere to write the hit point, but this skill does not use it to shorten
    // the beam.
    RayDamage(attackPoint, n, beamDistance, targetAttackLayermask, damage, info.OwnerID, hit);
}

engine::BeamEffect* BeamLaserSkill::LastBeam() const {
    return lastBeam_.Get();
}

}  // namespace Core::AI::Special
