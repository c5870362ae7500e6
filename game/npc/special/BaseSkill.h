#pragma once
#include "engine/core/Fields.h"
#include "game/npc/special/AttackSkill.h"

namespace Core::AI::Special {

class BaseSkillLogic;

// Hands each use to a fresh copy of its logic template.
class BaseSkill : public AttackSkill {
    GT_TYPE(BaseSkill, AttackSkill)
public:
    engine::TemplateRef Logic;

    void Execute(const glm::vec3& attackPoint, const glm::vec3& direction, const AttackInfo& info) override;
    BaseSkillLogic* LastLogic() const { return lastLogic_.Get(); }

private:
    bool warnedNoLogic_ = false;
    engine::Ref<BaseSkillLogic> lastLogic_;
};

}  // namespace Core::AI::Special
