#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

// Where the cameras read their input axes ("Mouse X"...). Bound to engine/input's Input::GetAxis
// when that library is part of the build; tests and tools may install their own.
class CinemaInput {
public:
    using AxisProvider = std::function<float(std::string_view axis)>;
    static void SetAxisProvider(AxisProvider provider);
    // Back to the built-in binding (Input::GetAxis, or zero without engine/input).
    static void ResetAxisProvider();
    static float ReadAxis(std::string_view axis);
};

// A sphere swept from origin along a unit direction; true and the distance the centre travelled
// when something on the layer mask is hit within maxDistance.
using CameraCast = std::function<bool(const glm::vec3& origin, const glm::vec3& direction, float radius,
                                      float maxDistance, uint32_t layerMask, float& hitDistance)>;

// The cast the orbit cameras use unless given their own. Bound to Physics::SphereCast (triggers
// left out) when engine/physics is part of the build; nothing is ever hit without it.
class CinemaPhysics {
public:
    static void SetDefaultCast(CameraCast cast);
    static void ResetDefaultCast();
    static const CameraCast& DefaultCast();
};

}  // namespace engine
