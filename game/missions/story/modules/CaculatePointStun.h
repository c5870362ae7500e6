/*
 * Collects stunt values for one shared component: a near-miss call adds nearMissBonus to a private
 * running total, which callers read through PointBonus.
 */
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

// Stunt points kept beside the result tables; the tables show none of them yet.
class CaculatePointStun : public engine::Component {
    GT_TYPE(CaculatePointStun, engine::Component)
public:
    static CaculatePointStun* Instance();

    float nearMissBonus = 0;
    float forceCollision = 0;
    float HealNomalize = 0;
    glm::vec3 PointGroundLast{0};
    float timeFly = 0;
    float maxTimeFly = 0;
    float maxDistanceOnAir = 0;

    float PointBonus() const { return pointBonus_; }
    void UpdateCollisionPoint(float force);
    // Replaces the stored value instead of adding to it.
    void UpdateHealNomalize(float healNomalize) { HealNomalize = healNomalize; }
    // Adds once per call with no check for repeats: with nearMissBonus at 50, three calls raise
    // the total from 0 to 150, and at the default 0 it does not change.
    void CalculateNearMissPoint() { pointBonus_ += nearMissBonus; }
    void UpdateAirPoint(bool) {}
    void UpdateNearMissPoint(float, float) {}
    void CalculateDamagePoint() {}
    void CalculateCollisionPoint() {}
    void CalculateAirPoint() {}

private:
    float pointBonus_ = 0;
};
