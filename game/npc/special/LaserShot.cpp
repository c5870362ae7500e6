/*
 * Carries out one shot on its own object: Execute shows the beam, plays the sound and deals the
 * damage at once, then Update counts the lifetime down and destroys the object. SetConfig has to
 * run before both, as it supplies the damage settings and the lifetime.
 */
#include "game/npc/special/LaserShot.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/BeamEffect.h"
#include "game/framework/audio/SoundManager.h"
#include "game/npc/special/BeamLaserSkill.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(LaserShot, "LaserShot") {
    t.Field("beamDistance", &LaserShot::beamDistance)
        .Field("beamFX", &LaserShot::beamFX)
        .Field("beamColor", &LaserShot::beamColor)
        .Field("soundFx", &LaserShot::soundFx);
}

void LaserShot::Execute(const glm::vec3& attackPoint, const glm::vec3& direction, const AttackInfo& info) {
    const glm::vec3 n = AttackSkill::Normalised(direction);
    beamParam = nullptr;
    if (!beamFX.Empty()) {
        if (engine::BeamEffect* beam = SpawnBeam(beamFX, attackPoint, n)) {
            beam->SetColor(beamColor);
            // Full length first, so a miss shows the whole beam; a hit shortens it below. With
            // beamDistance 30 and a victim 12 away, it ends at 12.
            beam->SetMaxLength(beamDistance);
            beamParam = beam;
        }
    }
    if (!soundFx.empty())
        if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(soundFx, 1, 1, 20, nullptr, 1);
    if (!Config) return;
    glm::vec3 hit;
    const bool landed = AttackSkill::RayDamage(attackPoint, n, beamDistance, Config->targetAttackLayermask,
                                               Config->damage, info.OwnerID, hit);
    if (landed)
        if (engine::BeamEffect* beam = beamParam.Get()) beam->SetMaxLength(glm::distance(attackPoint, hit));
}

void LaserShot::Update() {
    // Until SetConfig has run, LifeTime still has its default of 0, and the branch below would
    // destroy the shot.
    if (!OnSet()) return;
    if (LifeTime > 0) {
        LifeTime -= engine::Time::DeltaTime();
        // A countdown landing exactly on 0 is not caught here; the else branch ends the shot on
        // the next update.
        if (LifeTime < 0) {
            engine::World::Destroy(&GetGameObject());
            LifeTime = 0;
        }
    } else {
        // A life that starts at 0 or less would never count down: the shot ends now instead.
        engine::World::Destroy(&GetGameObject());
    }
}

}  // namespace Core::AI::Special
