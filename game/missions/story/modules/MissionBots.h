#pragma once
#include <glm/vec3.hpp>

class EntityHealth;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// What the mission modules do to the bots they place.
namespace MissionBots {
inline constexpr float kWalkSpeed = 1.6f;
// Straight-line walking for a bot whose brain has no move action of its own: heads it for goal
// at walking speed (when it has none); false without a navigation part.
bool WalkTo(engine::GameObject& bot, const glm::vec3& goal);
// The bot's health, or null.
EntityHealth* HealthOf(engine::GameObject& bot);
// The bot and its motor at the point's position and rotation.
void PlaceAt(engine::GameObject& bot, const engine::Transform& point);
}  // namespace MissionBots
