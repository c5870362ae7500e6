#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/world/props/PropHealth.h"

class TreeObject;

// A tree's health: every hit costs its damage.
class TreeHealth : public PropHealth {
    GT_TYPE(TreeHealth, PropHealth)
public:
    float maxHP = 100;
    float currentHP = 0;
    engine::Ref<TreeObject> treeObject;
    // Damage and the health left, on every hit taken.
    engine::Event<float, float> HitEvent;

    float CurrentHP() const { return currentHP; }
    float MaxHP() const { return maxHP; }
    bool IsAlive() const override { return currentHP > 0; }
    void ResetHealth() override;
    void Initialize() override;
    void TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId, bool& isFatal) override;

protected:
    void Awake() override;
    const DestructibleObject* Owner() const override;
};
