/*
 * Paces the NPC's attacks with a single countdown. Attack loads it from the skill's attack rate
 * and fires, Update runs it down, and requests arriving in between are dropped rather than queued.
 */
#include "game/npc/special/SpecialNPCCombat.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/framework/entity/Entity.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(SpecialNPCCombat, "SpecialNPCCombat") {
    t.Field("attackPointTf", &SpecialNPCCombat::attackPointTf)
        .Field("maxMana", &SpecialNPCCombat::maxMana)
        .Field("skills", &SpecialNPCCombat::skills);
}

void SpecialNPCCombat::Start() {
    entity_ = GetComponent<Entity>();
    skillInfos.clear();
    // Built in the order of skills, so the index from GetSuitableSkill addresses both lists.
    for (size_t i = 0; i < skills.size(); ++i) skillInfos.push_back({static_cast<int>(i), 0});
    if (skills.empty() || !skills.front()) GT_CLOG_ERROR("no attack skill: this NPC never attacks");
}

int SpecialNPCCombat::OwnerId() const {
    const Entity* e = entity_.Get();
    return e ? e->id : 0;
}

AttackSkill* SpecialNPCCombat::GetSuitableSkill(int& index) const {
    index = 0;
    return skills.empty() ? nullptr : skills.front().get();
}

float SpecialNPCCombat::NormalizeAttackRate() const {
    // With a rate of 2 and 0.5 left this gives 0.75. The zero case avoids a division before the
    // first attack.
    return skillAttackRate == 0 ? 0 : 1 - currentAttackRate / skillAttackRate;
}

void SpecialNPCCombat::Attack(const glm::vec3& direction) {
    if (currentAttackRate > 0) return;
    int index = 0;
    AttackSkill* skill = GetSuitableSkill(index);
    if (!skill) return;
    // The list is filled in Start, so the bound matters if skills has changed since.
    if (index < static_cast<int>(skillInfos.size())) skillInfos[index].CurrentCoolDown = skill->coolDown;
    currentAttackRate = skillAttackRate = skill->attackRate;
    const glm::vec3 from = attackPointTf ? attackPointTf->GetPosition() : GetTransform().GetPosition();
    skill->Execute(from, direction, AttackInfo{OwnerId()});
}

void SpecialNPCCombat::Update() {
    const float dt = engine::Time::DeltaTime();
    if (currentAttackRate > 0) {
        isAttacking_ = true;
        currentAttackRate -= dt;
    }
    // Not an else: a countdown that runs out in this update also clears the flag in it. The
    // overshoot is dropped, not taken off the next interval.
    if (currentAttackRate <= 0) {
        currentAttackRate = 0;
        isAttacking_ = false;
    }
    for (SkillInfo& info : skillInfos)
        if (info.CurrentCoolDown > 0) info.CurrentCoolDown = std::max(0.0f, info.CurrentCoolDown - dt);
}

}  // namespace Core::AI::Special
