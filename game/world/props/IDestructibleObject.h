#pragma once
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// How the prop spawner places, pools and reclaims a prop.
class IDestructibleObject {
public:
    virtual ~IDestructibleObject() = default;

    // The index of the spawner element that owns the prop (not an entity id).
    virtual int Id() const = 0;
    virtual void SetId(int id) = 0;
    // Places the prop and makes it whole.
    virtual void ResetStatus(const glm::vec3& position, const glm::quat& rotation) = 0;
    // Raised when the prop leaves its element without being pooled.
    virtual const std::function<void()>& OnObjectUnlinked() const = 0;
    virtual void SetOnObjectUnlinked(std::function<void()> callback) = 0;
    // Raised when the prop has finished breaking.
    virtual const std::function<void()>& OnObjectDestroyed() const = 0;
    virtual void SetOnObjectDestroyed(std::function<void()> callback) = 0;
    // Shows or hides the whole prop object.
    virtual void SetActive(bool active) = 0;
};
