/*
 * Keeps the main camera on a circle around the target, opposite its heading, and aims it above the
 * pivot. Only yaw and height are smoothed; the horizontal distance is applied in full each frame,
 * so it does not stretch with speed. Enabling clears the primed flag, and the next Drive then
 * starts from the camera's actual place.
 */
#include "engine/cinema/VehicleFollowCamera.h"

#include <cmath>

#include "engine/cinema/CinemaSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

GT_DEFINE_TYPE(VehicleFollowCamera, "VehicleFollowCamera") {
    t.Field("target", &VehicleFollowCamera::target);
    t.Field("distance", &VehicleFollowCamera::distance);
    t.Field("height", &VehicleFollowCamera::height);
    t.Field("damping", &VehicleFollowCamera::damping);
    t.Field("rotationDamping", &VehicleFollowCamera::rotationDamping);
    t.Field("lookAtHeight", &VehicleFollowCamera::lookAtHeight);
}

namespace {
// Heading in degrees of a direction on the ground plane; false when it points straight up or down.
bool Heading(const glm::vec3& d, float& out) {
    // Leaves out untouched, so Drive keeps the last yaw while the target points straight up.
    if (d.x * d.x + d.z * d.z < 1e-10f) return false;
    out = std::atan2(d.x, d.z) * math::kRad2Deg;
    return true;
}
float Follow(float rate, float dt) {
    // Exponential decay gives the same motion at any frame rate: rate 3 over 0.1 s closes 1 -
    // e^-0.3, about 26% of the gap.
    return rate > 0 ? 1.0f - std::exp(-rate * dt) : 1.0f;
}
}  // namespace

void VehicleFollowCamera::OnEnable() {
    primed_ = false;
    if (World* w = World::Current()) {
        CinemaSystem* s = InstallCinema(*w);
        stamp_ = s->NextStamp();
        s->Register(this);
    }
}

void VehicleFollowCamera::OnDisable() {
    if (CinemaSystem* s = CinemaSystem::Current()) s->Unregister(this);
}

void VehicleFollowCamera::Drive(float deltaTime) {
    Camera* cam = Camera::Main();
    Transform* t = target.Get();
    if (!cam || !t) return;
    Transform& ct = cam->GetTransform();
    const glm::vec3 pivot = t->GetPosition();
    float wantedYaw = yaw_;
    Heading(t->Forward(), wantedYaw);
    const float wantedHeight = pivot.y + height;
    if (!primed_) {
        // Swing in from wherever the camera was.
        if (!Heading(pivot - ct.GetPosition(), yaw_)) yaw_ = wantedYaw;
        height_ = ct.GetPosition().y;
        primed_ = true;
    }
    yaw_ = math::LerpAngle(yaw_, wantedYaw, Follow(rotationDamping, deltaTime));
    height_ = math::Lerp(height_, wantedHeight, Follow(damping, deltaTime));
    glm::vec3 position = pivot - math::AngleAxis(yaw_, glm::vec3(0, 1, 0)) * glm::vec3(0, 0, distance);
    position.y = height_;
    const glm::vec3 aim = pivot + glm::vec3(0, lookAtHeight, 0) - position;
    // With the camera right on the aim point there is no direction to look in, so the old rotation
    // stays.
    const glm::quat rotation = math::SqrMagnitude(aim) > 1e-8f ? math::LookRotation(aim) : ct.GetRotation();
    ct.SetPositionAndRotation(position, rotation);
}

}  // namespace engine
