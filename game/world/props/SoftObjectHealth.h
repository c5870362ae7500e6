#pragma once
#include "engine/core/Ref.h"
#include "game/world/props/PointsHealth.h"

class SoftObject;

// Every hit of at least 7 damage costs one point; the prop breaks at zero.
class SoftObjectHealth : public PointsHealth {
    GT_TYPE(SoftObjectHealth, PointsHealth)
public:
    static constexpr float kMinimumDamage = 7;

    engine::Ref<SoftObject> softObject;

    void Initialize() override;
    void TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId, bool& isFatal) override;

protected:
    void Awake() override;
    const DestructibleObject* Owner() const override;
};
