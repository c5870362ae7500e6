#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/physics2d/Physics2DTypes.h"

class b2Body;

namespace engine {

namespace detail {
class World2D;
}

// A 2D body; its colliders are those on its object and its children. Writing the transform
// moves it (kinematic bodies are moved that way, and still meet static colliders).
class Rigidbody2D : public Component {
    GT_TYPE(Rigidbody2D, Component)
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float gravityScale = 1;
    uint32_t constraints = kFreeze2DNone;
    float mass = 1;

    glm::vec2 GetVelocity() const;
    void SetVelocity(const glm::vec2& v);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Acts during the next step only.
    void AddForce(const glm::vec2& force);
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }

    b2Body* Body() const { return body_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::World2D;
    b2Body* body_ = nullptr;
    int worldId_ = 0;
    glm::vec2 velocity_{0};
    float angularVelocity_ = 0;
    glm::vec2 force_{0};
};

}  // namespace engine
