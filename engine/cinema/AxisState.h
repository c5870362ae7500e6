#pragma once
#include <string>

#include "engine/core/Fields.h"

namespace engine {

// How an axis turns its input into motion.
enum class AxisSpeedMode {
    MaxSpeed = 0,        // value moves input * maxSpeed per second (sticks, keys)
    InputValueGain = 1,  // value moves input * maxSpeed per frame (mouse deltas)
};

// An input-driven axis value, wrapped or clamped to [minValue, maxValue].
struct AxisState {
    GT_RECORD(AxisState)
public:
    float value = 0;
    AxisSpeedMode speedMode = AxisSpeedMode::MaxSpeed;
    float maxSpeed = 300;
    // Read each frame through CinemaInput when named; otherwise inputAxisValue is set by code and
    // holds until changed.
    std::string inputAxisName;
    float inputAxisValue = 0;
    bool invertInput = false;
    float minValue = -180;
    float maxValue = 180;
    bool wrap = true;

    // Reads the input (when named), moves the value and wraps or clamps it.
    void Update(float deltaTime);
    // Wraps or clamps value without moving it.
    void Validate();
};

// One ring of a free-look camera: how high above the target and how far out.
struct Orbit {
    GT_RECORD(Orbit)
public:
    float height = 0;
    float radius = 0;

    Orbit() = default;
    Orbit(float h, float r) : height(h), radius(r) {}
};

}  // namespace engine
