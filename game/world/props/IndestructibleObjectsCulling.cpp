/*
 * Switches listed props on or off by where the local character stands and where the camera looks.
 * When its countdown has run out, Update takes the player's position and the camera's direction
 * and keeps a prop active only if it lies within radius and passes IsOnPlayerView. That test
 * measures the angle at the player, not at the camera, and also lets through props close by.
 * Without a local character nothing changes, not even the countdown.
 */
#include "game/world/props/IndestructibleObjectsCulling.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/world/props/PropMath.h"

GT_DEFINE_TYPE(IndestructibleObjectsCulling, "IndestructibleObjectsCulling") {
    t.Field("indestructibleList", &IndestructibleObjectsCulling::indestructibleList)
        .Field("characterViewAngle", &IndestructibleObjectsCulling::characterViewAngle)
        .Field("radius", &IndestructibleObjectsCulling::radius)
        .Field("delayChecking", &IndestructibleObjectsCulling::delayChecking)
        .Field("currentTime", &IndestructibleObjectsCulling::currentTime);
}

namespace {

// Up to this distance a prop counts as in view even behind the player; Update also requires
// radius, so a smaller radius still hides it.
constexpr float kAroundPlayer = 5;

engine::Camera* MainCamera() {
    // The manager's camera comes first; Camera::Main steps in when there is no manager or it has
    // no camera.
    if (CameraManager* manager = CameraManager::Instance())
        if (engine::Camera* cam = manager->mainCam()) return cam;
    return engine::Camera::Main();
}

}  // namespace

IndestructibleObjectsCulling* IndestructibleObjectsCulling::Instance() {
    return engine::SceneSingleton<IndestructibleObjectsCulling>::Instance();
}

void IndestructibleObjectsCulling::AddIndestructible(engine::GameObject* prop) {
    if (!prop) return;
    if (std::find(indestructibleList.begin(), indestructibleList.end(), prop) != indestructibleList.end()) return;
    indestructibleList.emplace_back(prop);
}

bool IndestructibleObjectsCulling::IsAroundPlayer(const glm::vec3& targetPosition, const glm::vec3& playerPosition) {
    return glm::distance(targetPosition, playerPosition) <= kAroundPlayer;
}

bool IndestructibleObjectsCulling::IsOnPlayerView(const glm::vec3& targetPosition, const glm::vec3& playerPosition,
                                                  const glm::vec3& forward) const {
    const glm::vec3 direction = props::DirectionOrZero(targetPosition - playerPosition);
    // Stays 0, as if straight ahead, when either vector has no length; with no camera the view
    // angle therefore hides nothing and radius decides.
    float angle = 0;
    const double lengths = static_cast<double>(glm::length(forward)) * glm::length(direction);
    if (lengths >= 1e-15) {
        // Rounding can carry the ratio just past 1, where acos would return NaN, so it is clamped.
        const double cosine = std::clamp(static_cast<double>(glm::dot(forward, direction)) / lengths, -1.0, 1.0);
        angle = static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
    }
    // The default of 160 degrees allows 80 to each side: a prop at 90 degrees fails at 20 units
    // away but passes at 4.
    if (angle < characterViewAngle / 2) return true;
    return IsAroundPlayer(targetPosition, playerPosition);
}

void IndestructibleObjectsCulling::Update() {
    EntityManager* registry = EntityManager::Instance();
    Character* local = registry ? registry->LocalCharacter() : nullptr;
    if (!local) return;
    // Zero still counts as waiting; the check runs once the countdown has fallen below it.
    if (currentTime >= 0) {
        currentTime -= engine::Time::DeltaTime();
        return;
    }
    const glm::vec3 player = local->GetTransform().GetPosition();
    engine::Camera* cam = MainCamera();
    const glm::vec3 forward = cam ? cam->GetTransform().Forward() : glm::vec3(0);
    for (const auto& ref : indestructibleList) {
        engine::GameObject* prop = ref.Get();
        if (!prop) continue;
        const glm::vec3 at = prop->GetTransform().GetPosition();
        prop->SetActive(glm::distance(at, player) <= radius && IsOnPlayerView(at, player, forward));
    }
    currentTime = delayChecking;
}
