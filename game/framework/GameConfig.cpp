/*
 * Registers the tuning records and their fields, and implements the lookups and the hit formula
 * that read them. OnLoaded checks the values: a hit ratio that is not above zero is replaced,
 * while reaction bands out of order are only reported.
 */
#include "game/framework/GameConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

engine::Ref<GameConfig> GameConfig::instance_;

GT_DEFINE_TYPE(DistanceBasedPoint, "DistanceBasedPoint") {
    t.Field("Distance", &DistanceBasedPoint::Distance).Field("RatingPoint", &DistanceBasedPoint::RatingPoint);
}

GT_DEFINE_TYPE(ReactionRating, "ReactionRating") {
    t.Field("Type", &ReactionRating::Type).Field("points", &ReactionRating::points);
}

int ReactionRating::GetValidatedPoint(const glm::vec3& targetPosition, const glm::vec3& eventPosition) const {
    const float distance = engine::math::Distance(targetPosition, eventPosition);
    // The comparison is strict and follows stored order. With bands at 5 and 10, a distance of 5
    // takes the second band and a distance of 10 gives 0.
    for (const auto& band : points)
        if (band.Distance > distance) return band.RatingPoint;
    return 0;
}

GT_DEFINE_TYPE(ReactionConfig, "ReactionConfig") {
    t.Field("ratings", &ReactionConfig::ratings);
}

const ReactionRating* ReactionConfig::GetRating(ReactionEventType type) const {
    for (const auto& r : ratings)
        if (r.Type == type) return &r;
    return nullptr;
}

GT_DEFINE_TYPE(CurrencyReduce, "CurrencyReduce") {
    t.Field("idCurrency", &CurrencyReduce::idCurrency).Field("value", &CurrencyReduce::value);
}

GT_DEFINE_TYPE(ReduceMoneyConfig, "ReduceMoneyConfig") {
    t.Field("CurrencyReduce", &ReduceMoneyConfig::CurrencyReduce);
}

GT_DEFINE_TYPE(VehicleHitConfig, "VehicleHitConfig") {
    t.Field("VehicleHitRatio", &VehicleHitConfig::VehicleHitRatio)
        .Field("DamagePerForceUnit", &VehicleHitConfig::DamagePerForceUnit);
}

// With the defaults of 100 and 5, an impulse of 200 gives 200 / 100 * 5 = 10. The zero check still
// covers a record that did not go through GameConfig::OnLoaded.
float VehicleHitConfig::HitAmount(float impulseLength) const {
    GT_FAIL_IF_V(VehicleHitRatio == 0, 0, "VehicleHitConfig: VehicleHitRatio is 0; vehicle hits do nothing");
    return impulseLength / VehicleHitRatio * DamagePerForceUnit;
}

GT_DEFINE_TYPE(EventManagerConfig, "EventManagerConfig") {
    t.Field("Flag", &EventManagerConfig::Flag);
}

GT_DEFINE_TYPE(GameConfig, "GameConfig") {
    t.Field("Reaction", &GameConfig::Reaction)
        .Field("ReduceMoney", &GameConfig::ReduceMoney)
        .Field("VehicleHit", &GameConfig::VehicleHit)
        .Field("EventManagerConfig", &GameConfig::EventManagerConfig);
}

void GameConfig::OnLoaded() {
    // Hit damage divides by the ratio: zero or less would make every run-over infinite or healing.
    if (!(VehicleHit.VehicleHitRatio > 0)) {
        // The negated test above also catches NaN. Reading the fallback from a fresh record keeps
        // the default in one place, the header.
        const float fallback = VehicleHitConfig{}.VehicleHitRatio;
        GT_CLOG_ERROR("VehicleHit.VehicleHitRatio is " << VehicleHit.VehicleHitRatio << "; it must be above 0, "
                                                       << fallback << " is used");
        VehicleHit.VehicleHitRatio = fallback;
    }
    for (size_t r = 0; r < Reaction.ratings.size(); ++r) {
        const auto& points = Reaction.ratings[r].points;
        for (size_t i = 1; i < points.size(); ++i) {
            // Equal distances pass. With 10 before 5, the second row is never picked, because
            // whatever lies within 5 also lies within 10.
            if (points[i].Distance < points[i - 1].Distance) {
                GT_CLOG_WARNING("Reaction.ratings[" << r << "].points[" << i
                                                    << "] reaches less far than the row before it; the first row "
                                                       "that reaches an event is used");
                // Leaves the whole function at the first bad row, so a check added after these
                // loops would be skipped.
                return;
            }
        }
    }
}
