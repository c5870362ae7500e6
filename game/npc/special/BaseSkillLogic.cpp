/*
 * Binds a spawned logic object to its skill and takes the skill's attackRate as its lifetime.
 */
#include "game/npc/special/BaseSkillLogic.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(BaseSkillLogic, "BaseSkillLogic") {}

void BaseSkillLogic::SetConfig(AttackSkill* skill) {
    Config = skill;
    LifeTime = skill ? skill->attackRate : 0;
    onSet_ = true;
}

}  // namespace Core::AI::Special
