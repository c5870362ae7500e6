#pragma once
#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "game/npc/special/AttackSkill.h"

namespace engine {
class BeamEffect;
}

namespace Core::AI::Special {

// A laser that shows its beam and deals its damage itself.
class BeamLaserSkill : public AttackSkill {
    GT_TYPE(BeamLaserSkill, AttackSkill)
public:
    float beamDistance = 30;
    engine::TemplateRef beamFX;
    engine::Color beamColor = engine::Color::White();

    void Execute(const glm::vec3& attackPoint, const glm::vec3& direction, const AttackInfo& info) override;
    // The beam copy of the last use, or null (none made, or gone already).
    engine::BeamEffect* LastBeam() const;

private:
    bool warnedNoBeam_ = false;
    engine::Ref<engine::BeamEffect> lastBeam_;
};

// Spawns a copy of a beam template at `at` facing `forward`; its BeamEffect, or null.
engine::BeamEffect* SpawnBeam(const engine::TemplateRef& beamFX, const glm::vec3& at,
                              const glm::vec3& forward);

}  // namespace Core::AI::Special
