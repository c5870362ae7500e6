/*
 * Exposes a colour list to content and draws a single entry from it by random index.
 */
#include "game/vehicles/TrafficVehicleCustomizeColorData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

GT_DEFINE_TYPE(TrafficVehicleCustomizeColorData, "TrafficVehicleCustomizeColorData") {
    t.Field("colors", &TrafficVehicleCustomizeColorData::colors);
}

std::optional<engine::Color> TrafficVehicleCustomizeColorData::PickRandomizeColor() const {
    if (colors.empty()) {
        GT_CLOG_WARNING("no colours to pick from");
        return std::nullopt;
    }
    // Relies on an exclusive upper bound: three colours give indices 0 to 2.
    return colors[engine::Random::Range(0, static_cast<int>(colors.size()))];
}
