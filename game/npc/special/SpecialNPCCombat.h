#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/npc/special/AttackSkill.h"
#include "game/npc/special/INPCCombat.h"

class Entity;

namespace Core::AI::Special {

struct SkillInfo {
    int Id = 0;
    float CurrentCoolDown = 0;
};

// Fires the first skill, paced by its attack rate alone (cooldowns and mana gate nothing).
class SpecialNPCCombat : public engine::Component, public INPCCombat {
    GT_TYPE(SpecialNPCCombat, engine::Component)
public:
    engine::Ref<engine::Transform> attackPointTf;
    int maxMana = 100;
    std::vector<std::shared_ptr<AttackSkill>> skills;

    std::vector<SkillInfo> skillInfos;
    float currentAttackRate = 0;
    float skillAttackRate = 0;

    void Attack(const glm::vec3& direction) override;
    bool IsAttacking() const override { return isAttacking_; }
    // The first skill (index 0), or null when there is none.
    AttackSkill* GetSuitableSkill(int& index) const;
    // The elapsed share of the running attack interval.
    float NormalizeAttackRate() const;
    int OwnerId() const;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<Entity> entity_;
    bool isAttacking_ = false;
};

}  // namespace Core::AI::Special
