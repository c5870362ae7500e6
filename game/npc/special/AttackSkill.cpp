/*
 * Holds the base of the attack skills: the check of their settings and the shared ray step that
 * finds a target and damages it. RayDamage reports success only after TakeDamage has been called,
 * and it leaves hitPoint untouched otherwise.
 */
#include "game/npc/special/AttackSkill.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/framework/entity/IObjectHealth.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(AttackSkill, "AttackSkill") {
    t.Field("manaCost", &AttackSkill::manaCost)
        .Field("targetAttackLayermask", &AttackSkill::targetAttackLayermask)
        .Field("damage", &AttackSkill::damage)
        .Field("attackRate", &AttackSkill::attackRate)
        .Field("coolDown", &AttackSkill::coolDown);
}

std::string AttackSkill::CheckLoaded() const {
    // The negated comparison also refuses NaN, which a plain attackRate <= 0 would let through.
    if (!(attackRate > 0)) return "attackRate: must be above 0";
    return {};
}

glm::vec3 AttackSkill::Normalised(const glm::vec3& direction) {
    const float length = glm::length(direction);
    // Avoids dividing by a length near zero: (0, 0, 5) becomes (0, 0, 1), while (0, 0, 0) stays
    // zero.
    return length > 1e-5f ? direction / length : glm::vec3(0);
}

bool AttackSkill::RayDamage(const glm::vec3& start, const glm::vec3& direction, float length, uint32_t mask,
                            float damage, int attackerId, glm::vec3& hitPoint) {
    const glm::vec3 n = Normalised(direction);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(start, n, hit, length, mask, engine::QueryTriggerInteraction::Ignore))
        return false;
    // Only the first hit counts, so a wall or a dead body in the mask shields whatever stands
    // behind it.
    if (!hit.body) return false;
    auto* health = hit.body->GetComponent<IObjectHealth>();
    if (!health || !health->IsAlive()) return false;
    bool fatal = false;
    health->TakeDamage(-1, damage, hit.point, attackerId, fatal);
    hitPoint = hit.point;
    return true;
}

}  // namespace Core::AI::Special
