#pragma once
#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

// What the escape from the police needs of the police and of the tutorial director. Unset, the
// police steps use the scene's PoliceObjectHandler (tests set them to watch the calls) and the
// dialogue step is skipped with a log line.
struct EscapeCopHooks {
    // An officer placed at a position, facing a rotation.
    static inline std::function<void(const glm::vec3&, const glm::quat&)> setPoliceAtPoint;
    // A police car placed at a position, facing a rotation, driven at the target.
    static inline std::function<void(const glm::vec3&, const glm::quat&, engine::Transform* target)> setPoliceCarAtPoint;
    // Every active officer and police car removed.
    static inline std::function<void()> resetActiveList;
    // A dialogue log of the tutorial director; false when none plays.
    static inline std::function<bool(const std::string& logId)> tryPlayingLog;
};
