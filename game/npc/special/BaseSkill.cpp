/*
 * Spawns a copy of the logic template at the attack point for each use, binds it to this skill and
 * lets it carry out the attack. Without usable logic the use does nothing, and the error is logged
 * once per skill object.
 */
#include "game/npc/special/BaseSkill.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/npc/special/BaseSkillLogic.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(BaseSkill, "BaseSkill") {
    t.Field("Logic", &BaseSkill::Logic);
}

void BaseSkill::Execute(const glm::vec3& attackPoint, const glm::vec3& direction, const AttackInfo& info) {
    engine::GameObject* copy =
        Logic.Empty() ? nullptr : engine::Instantiate(Logic, attackPoint, glm::quat(1, 0, 0, 0));
    BaseSkillLogic* logic = copy ? copy->GetComponent<BaseSkillLogic>() : nullptr;
    if (!logic) {
        if (copy) engine::World::Destroy(copy);
        if (!warnedNoLogic_) {
            warnedNoLogic_ = true;
            GT_CLOG_ERROR("logic template '" << Logic.address << "' has no skill logic");
        }
        lastLogic_ = nullptr;
        return;
    }
    // SetConfig must come first: it supplies the skill and the lifetime that the logic works with.
    logic->SetConfig(this);
    logic->Execute(attackPoint, direction, info);
    lastLogic_ = logic;
}

}  // namespace Core::AI::Special
