#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Puts a fresh copy of its vehicle in front of the player, facing the player's way.
class CallVehicleController : public engine::Component {
    GT_TYPE(CallVehicleController, engine::Component)
public:
    static constexpr float kAbove = 3;

    float range = 4;
    engine::TemplateRef VehicleObject;
    // Unset in a mission scene: the story service's player is used.
    engine::Ref<engine::Transform> player;

    // The new vehicle, or null (logged) without a template or a player.
    engine::GameObject* CallVehicle();
    // Where the vehicle goes for a player at `at` facing `forward`.
    static glm::vec3 SpawnPosition(const glm::vec3& at, const glm::vec3& forward, float range);
};
