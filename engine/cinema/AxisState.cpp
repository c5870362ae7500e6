/*
 * Moves an axis value by its input, then brings it back into range, and registers the fields of
 * both record types by name.
 */
#include "engine/cinema/AxisState.h"

#include <cmath>

#include "engine/cinema/CinemaSeams.h"
#include "engine/core/Math.h"

namespace engine {

GT_DEFINE_TYPE(AxisState, "AxisState") {
    t.Field("value", &AxisState::value);
    t.Field("speedMode", &AxisState::speedMode);
    t.Field("maxSpeed", &AxisState::maxSpeed);
    t.Field("inputAxisName", &AxisState::inputAxisName);
    t.Field("inputAxisValue", &AxisState::inputAxisValue);
    t.Field("invertInput", &AxisState::invertInput);
    t.Field("minValue", &AxisState::minValue);
    t.Field("maxValue", &AxisState::maxValue);
    t.Field("wrap", &AxisState::wrap);
}

GT_DEFINE_TYPE(Orbit, "Orbit") {
    t.Field("height", &Orbit::height);
    t.Field("radius", &Orbit::radius);
}

void AxisState::Update(float deltaTime) {
    if (!inputAxisName.empty()) inputAxisValue = CinemaInput::ReadAxis(inputAxisName);
    // A NaN or infinite input counts as no input, so it cannot spoil value.
    float input = std::isfinite(inputAxisValue) ? inputAxisValue : 0.0f;
    if (invertInput) input = -input;
    if (speedMode == AxisSpeedMode::MaxSpeed)
        value += input * maxSpeed * deltaTime;
    else
        value += input * maxSpeed;
    Validate();
}

void AxisState::Validate() {
    if (!std::isfinite(value)) value = minValue;
    const float range = maxValue - minValue;
    // Written as a negation so that NaN bounds are caught along with empty or reversed ranges.
    if (!(range > 0)) {
        value = minValue;
        return;
    }
    if (wrap) {
        // With limits -180 and 180, a value of 190 is 370 above the minimum, repeats to 10 and
        // ends at -170.
        value = minValue + math::Repeat(value - minValue, range);
        // Repeat can round up to the range itself for values just below a multiple of it.
        if (value >= maxValue) value = minValue;
    } else {
        value = math::Clamp(value, minValue, maxValue);
    }
}

}  // namespace engine
