/*
 * Declares a health that ignores damage and links back to the prop it belongs to.
 */
#pragma once
#include "engine/core/Ref.h"
#include "game/world/props/PointsHealth.h"

// Only declared, since HardObject.h itself includes this header.
class HardObject;

// Shots never hurt a hard prop.
class HardObjectHealth : public PointsHealth {
    GT_TYPE(HardObjectHealth, PointsHealth)
public:
    engine::Ref<HardObject> hardObject;

    void Initialize() override;
    void TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId, bool& isFatal) override;

protected:
    void Awake() override;
    const DestructibleObject* Owner() const override;
};
