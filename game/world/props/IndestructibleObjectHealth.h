#pragma once
#include "engine/core/Ref.h"
#include "game/world/props/PointsHealth.h"

class IndestructibleObject;

// Every hit costs one point and is reported, also at zero.
class IndestructibleObjectHealth : public PointsHealth {
    GT_TYPE(IndestructibleObjectHealth, PointsHealth)
public:
    engine::Ref<IndestructibleObject> softPhysicStuff;

    void Initialize() override;
    void TakeDamage(int attackIndex, float dmg, const glm::vec3& position, int fromId, bool& isFatal) override;

protected:
    void Awake() override;
    const DestructibleObject* Owner() const override;
};
