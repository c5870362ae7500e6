#pragma once
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;

namespace engine {

namespace detail {
struct PhysicsBody;
class PhysicsWorldImpl;
}  // namespace detail

// A simulated body. Its colliders are those on its object and its children (down to the next
// Rigidbody). Writing the transform teleports it; kinematic bodies follow their transform or
// MovePosition and push dynamic ones. Values set before the body exists are kept and applied.
class Rigidbody : public Component {
    GT_TYPE(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    float GetMass() const { return mass_; }
    void SetMass(float kg);
    float GetDrag() const { return drag_; }
    void SetDrag(float d);
    float GetAngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool GetUseGravity() const { return useGravity_; }
    void SetUseGravity(bool g);
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool k);
    RigidbodyInterpolation GetInterpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
    uint32_t GetConstraints() const { return constraints_; }
    void SetConstraints(uint32_t flags);
    bool GetFreezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
    void SetFreezeRotation(bool freeze);
    float GetMaxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond) { maxAngularVelocity_ = radPerSecond; }

    // Local to the object (unscaled); automatic (the colliders' volume centre) until set.
    glm::vec3 GetCenterOfMass() const;
    void SetCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass();
    glm::vec3 GetWorldCenterOfMass() const;

    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& v);
    // Radians per second.
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    // The simulated pose (the transform may show an interpolated one).
    glm::vec3 GetPosition() const;
    glm::quat GetRotation() const;
    // Teleports.
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    // Kinematic bodies travel there over the next step (pushing what they meet); dynamic ones teleport.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    // Falls off linearly to zero at radius from origin (radius 0: no fall-off); upwardsModifier
    // moves the apparent origin down, lifting what it pushes.
    void AddExplosionForce(float force, const glm::vec3& origin, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // The Bullet body, built on demand; null while inactive. For engine code (vehicles).
    btRigidBody* NativeBody();
    // Centre of mass offset of the native body in the object's local frame.
    glm::vec3 NativeComOffset() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsWorldImpl;
    btRigidBody* Built() const;
    void Apply();  // pushes the settings to the native body
    void TeleportNow();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    uint32_t constraints_ = 0;
    float maxAngularVelocity_ = 50.0f;
    bool customCom_ = false;
    glm::vec3 com_{0};
    glm::vec3 velocity_{0};
    glm::vec3 angularVelocity_{0};
    bool hasMoveTarget_ = false;

    std::unique_ptr<detail::PhysicsBody> body_;
    bool registered_ = false;
    bool dirty_ = false;
};

}  // namespace engine
