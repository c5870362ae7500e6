/*
 * Holds the two replaceable functions through which cameras read input axes and cast spheres,
 * shared by the whole program. Each sits in a function-local static that starts as the built-in
 * binding; the Set calls replace it and the Reset calls build the binding again. Either may be
 * empty when its library is not in the build.
 */
#include "engine/cinema/CinemaSeams.h"

#include <string>

#if GRIDTOWN_CINEMA_INPUT
#include "engine/input/Input.h"
#endif
#if GRIDTOWN_CINEMA_PHYSICS
#include "engine/physics/Physics.h"
#endif

namespace engine {

namespace {

CinemaInput::AxisProvider BuiltInAxes() {
#if GRIDTOWN_CINEMA_INPUT
    return [](std::string_view axis) { return Input::GetAxis(axis); };
#else
    return {};
#endif
}

CameraCast BuiltInCast() {
#if GRIDTOWN_CINEMA_PHYSICS
    return [](const glm::vec3& origin, const glm::vec3& direction, float radius, float maxDistance,
              uint32_t layerMask, float& hitDistance) {
        RaycastHit hit;
        // hitDistance is written only on a hit; on a miss the caller's value stays as it was.
        if (!Physics::SphereCast(origin, radius, direction, hit, maxDistance, layerMask,
                                 QueryTriggerInteraction::Ignore))
            return false;
        hitDistance = hit.distance;
        return true;
    };
#else
    return {};
#endif
}

CinemaInput::AxisProvider& Axes() {
    // Built on the first call, so a provider can be installed during static initialisation without
    // depending on file order.
    static CinemaInput::AxisProvider provider = BuiltInAxes();
    return provider;
}

CameraCast& Cast() {
    static CameraCast cast = BuiltInCast();
    return cast;
}

}  // namespace

void CinemaInput::SetAxisProvider(AxisProvider provider) {
    Axes() = std::move(provider);
}
void CinemaInput::ResetAxisProvider() {
    Axes() = BuiltInAxes();
}
float CinemaInput::ReadAxis(std::string_view axis) {
    const auto& p = Axes();
    // Calling an empty std::function throws, so an empty provider reads as zero instead.
    return p ? p(axis) : 0.0f;
}

void CinemaPhysics::SetDefaultCast(CameraCast cast) {
    Cast() = std::move(cast);
}
void CinemaPhysics::ResetDefaultCast() {
    Cast() = BuiltInCast();
}
const CameraCast& CinemaPhysics::DefaultCast() {
    // A reference to the shared slot, not a copy: a later SetDefaultCast changes what it refers
    // to. It can be empty, so test it before calling.
    return Cast();
}

}  // namespace engine
