#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Fields.h"

// The player's save point, stored under "SAVE_POINT_PLAYER" as {"PointSpawn":{"x":..,"y":..,"z":..}}.
struct SavePointPlayer {
    GT_RECORD(SavePointPlayer)
public:
    static constexpr const char* kPrefKey = "SAVE_POINT_PLAYER";

    SavePointPlayer() = default;
    SavePointPlayer(float x, float y, float z) : PointSpawn(x, y, z) {}

    glm::vec3 PointSpawn{0};
};
