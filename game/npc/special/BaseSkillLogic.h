#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/npc/special/AttackSkill.h"

namespace Core::AI::Special {

// One use of a BaseSkill, living on its own spawned object.
class BaseSkillLogic : public engine::Component {
    GT_TYPE(BaseSkillLogic, engine::Component)
public:
    // The skill that spawned it; read only while Execute runs (the shot may outlive the asset).
    AttackSkill* Config = nullptr;
    float LifeTime = 0;

    bool OnSet() const { return onSet_; }
    virtual void SetConfig(AttackSkill* skill);
    virtual void Execute(const glm::vec3& attackPoint, const glm::vec3& direction,
                         const AttackInfo& info) = 0;

private:
    bool onSet_ = false;
};

}  // namespace Core::AI::Special
