#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Fields.h"

namespace engine {

class GameObject;
class Transform;

// New objects go under parent, else into the active scene. Position and rotation are world
// values. All of them return null (and log why) on failure; nothing wakes up before the whole
// copy exists with its fields set.

// An instance of a template file. Inactive when !active (it wakes up when first activated); an
// inactive template root stays inactive either way.
GameObject* Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr, bool active = true);
// Keeps the template root's own pose, relative to parent.
GameObject* Instantiate(const TemplateRef& tmpl, Transform* parent = nullptr, bool active = true);

// A copy of a live object and its subtree: names, layers, tags, active flags, local poses and
// components with their fields. References into the subtree point at the copies; references
// outside it are kept.
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Without a parent the copy takes the original's world pose; with one, its local pose.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
