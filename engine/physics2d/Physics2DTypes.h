#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

enum class RigidbodyType2D : int { Dynamic = 0, Kinematic = 1, Static = 2 };

// Bit flags, as content stores them.
enum RigidbodyConstraints2D : uint32_t {
    kFreeze2DNone = 0,
    kFreeze2DPositionX = 1,
    kFreeze2DPositionY = 2,
    kFreeze2DRotation = 4,
};

struct ContactPoint2D {
    glm::vec2 point{0};
    // Points from the other collider toward the receiving one.
    glm::vec2 normal{0};
};

// A contact seen from the receiving side.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if any
    GameObject* gameObject = nullptr;     // the other collider's object
    Collider2D* otherCollider = nullptr;  // the receiving collider
    std::vector<ContactPoint2D> contacts;
};

// Implemented by components that want 2D contact callbacks; delivered after each Simulate to
// the active components on the collider's object and on its body's object.
class ICollisionListener2D {
public:
    virtual ~ICollisionListener2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
};

}  // namespace engine
