#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/npc/special/BaseSkillLogic.h"

namespace engine {
class BeamEffect;
}

namespace Core::AI::Special {

// A shot: a beam that stops at its victim, an optional sound, and a life of the skill's rate.
class LaserShot : public BaseSkillLogic {
    GT_TYPE(LaserShot, BaseSkillLogic)
public:
    float beamDistance = 30;
    engine::TemplateRef beamFX;
    engine::Color beamColor = engine::Color::White();
    std::string soundFx;
    engine::Ref<engine::BeamEffect> beamParam;

    void Execute(const glm::vec3& attackPoint, const glm::vec3& direction, const AttackInfo& info) override;

protected:
    void Update() override;
};

}  // namespace Core::AI::Special
