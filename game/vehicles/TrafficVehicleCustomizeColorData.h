#pragma once
#include <optional>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"

// The colours a traffic car may be painted in.
class TrafficVehicleCustomizeColorData : public engine::Asset {
    GT_TYPE(TrafficVehicleCustomizeColorData, engine::Asset)
public:
    std::vector<engine::Color> colors;

    // One entry, uniformly at random; none (logged) when the list is empty.
    std::optional<engine::Color> PickRandomizeColor() const;
};
