#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Bounds.h"

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

enum class ForceMode : uint8_t {
    Force = 0,           // continuous, mass-aware (N), spread over the next step
    Acceleration = 1,    // continuous, ignores mass (m/s^2)
    Impulse = 2,         // instant, mass-aware (N s)
    VelocityChange = 3,  // instant, ignores mass (m/s)
};

// Whether a query sees trigger colliders. UseGlobal reads Physics::QueriesHitTriggers(), which is
// true unless the project settings say otherwise: queries include triggers by default.
enum class QueryTriggerInteraction : uint8_t { UseGlobal = 0, Ignore = 1, Collide = 2 };

enum class RigidbodyInterpolation : uint8_t { None = 0, Interpolate = 1, Extrapolate = 2 };

// Bit flags, as content stores them.
enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    // The rigid body's object when there is one, else the collider's object.
    GameObject* body = nullptr;
    // Mesh colliders only: the triangle, where in it, and the interpolated UV sets.
    int triangleIndex = -1;
    glm::vec3 barycentricCoordinate{0};
    glm::vec2 textureCoord{0};
    glm::vec2 textureCoord2{0};
};

struct ContactPoint {
    glm::vec3 point{0};
    // Points from the other collider toward the receiving one.
    glm::vec3 normal{0};
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives, seen from the receiving side.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    GameObject* gameObject = nullptr;  // the other side's body object (see RaycastHit::body)
    Collider* thisCollider = nullptr;
    // Other side's velocity minus ours, taken before the step that made the contact.
    glm::vec3 relativeVelocity{0};
    // Sum of the solver's contact impulses on the receiving side (N s).
    glm::vec3 impulse{0};
    std::vector<ContactPoint> contacts;
};

// Implemented by components that want contact and trigger callbacks. Delivered, after each
// physics step, to active and enabled components on the rigid body's object and on the
// collider's object.
class ICollisionListener {
public:
    virtual ~ICollisionListener() = default;
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
};

// Axis-aligned bounds in world space.

}  // namespace engine
