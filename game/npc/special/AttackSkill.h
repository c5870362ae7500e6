#pragma once
#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"

namespace Core::AI::Special {

// Who attacks: passed on as the damage's attacker id.
struct AttackInfo {
    int OwnerID = 0;
};

// A special NPC's weapon: one use shows a beam and hurts the first damageable thing on a ray.
class AttackSkill : public engine::Asset {
    GT_TYPE(AttackSkill, engine::Asset)
public:
    int manaCost = 0;  // nothing reads it
    uint32_t targetAttackLayermask = 0xFFFFFFFFu;
    float damage = 10;
    // The pause between two uses; also the beam's speed and a shot's lifetime.
    float attackRate = 1;
    float coolDown = 0;  // copied to the user's cooldown record; gates nothing

    virtual void Execute(const glm::vec3& attackPoint, const glm::vec3& direction,
                         const AttackInfo& info) = 0;

    // A skill that never pauses would fire every frame.
    std::string CheckLoaded() const override;

    // The ray-and-damage step every skill shares: the first hit's live health takes the damage.
    // True when the damage was dealt; `hitPoint` is then where.
    static bool RayDamage(const glm::vec3& start, const glm::vec3& direction, float length, uint32_t mask,
                          float damage, int attackerId, glm::vec3& hitPoint);
    // The direction normalised; zero for one of length 1e-5 or less.
    static glm::vec3 Normalised(const glm::vec3& direction);
};

}  // namespace Core::AI::Special
