#pragma once
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

class btCapsuleShape;

namespace engine {

// The kinematic character mover: an upright capsule (feet at the object's position with the
// default centre) moved by swept collide-and-slide. It climbs ledges up to stepOffset, walks
// slopes up to slopeLimit, slides along walls and sticks to the ground it walks on. Other
// bodies see it as a kinematic collider. Disabled, it leaves the transform alone (it may ride
// a vehicle as a child) and starts again from wherever the transform is.
class CharacterMotor : public Collider {
    GT_TYPE(CharacterMotor, Collider)
public:
    enum CollisionFlags : uint32_t { kNone = 0, kSides = 1, kAbove = 2, kBelow = 4 };

    CharacterMotor();
    ~CharacterMotor() override;

    float radius = 0.5f;       // m
    float height = 2.0f;       // m, caps included
    float stepOffset = 0.3f;   // m, highest ledge it walks onto
    float slopeLimit = 45.0f;  // degrees, steepest walkable ground
    float skinWidth = 0.02f;   // m, gap kept to surfaces

    // Touching a surface below at the end of the move (any slope), and in the move before.
    bool IsGrounded() const { return grounded_; }
    bool WasGrounded() const { return wasGrounded_; }
    // Standing on walkable ground (within slopeLimit), now and in the move before.
    bool IsOnGround() const { return onGround_; }
    bool WasOnGround() const { return wasOnGround_; }
    glm::vec3 GroundNormal() const { return groundNormal_; }
    uint32_t LastFlags() const { return flags_; }

    // The motor's own velocity (m/s), which SimpleMove integrates.
    glm::vec3 GetVelocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v) { velocity_ = v; }
    void ResetVelocity() { velocity_ = glm::vec3(0); }

    // One movement step: accelerates toward desiredVelocity (speed capped at maxSpeed) at
    // acceleration; with no input slows by deceleration plus brakingFriction times the speed;
    // friction (1/s) turns the velocity toward the input direction. gravity (m/s^2, positive
    // pulls down) applies while off the ground. horizontalOnly leaves the vertical velocity to
    // gravity; otherwise the input steers all three axes.
    void SimpleMove(const glm::vec3& desiredVelocity, float maxSpeed, float acceleration, float deceleration,
                    float friction, float brakingFriction, float gravity, bool horizontalOnly, float dt);
    // Moves by a displacement with collisions; returns CollisionFlags.
    uint32_t Move(const glm::vec3& motion);
    // Replaces (override) or adds to the vertical and the horizontal velocity, and leaves the ground.
    void Launch(const glm::vec3& velocity, bool overrideVertical, bool overrideLateral);
    // Turns toward a direction by at most maxDegrees; yawOnly keeps the capsule upright.
    void RotateTowards(const glm::vec3& direction, float maxDegrees, bool yawOnly = true);
    // Teleports; the grounded states stay as they were.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // Releases the ground (no snapping, no stepping, gravity applies) for this many seconds.
    void SetUnconstrainedTimer(float seconds);
    float UnconstrainedTime() const { return unconstrained_; }
    // Velocity changes (m/s): falls off linearly to zero at radius (0: no fall-off).
    void AddExplosionForce(float force, const glm::vec3& origin, float radius, float upwardsModifier = 0);
    void AddForce(const glm::vec3& velocityChange);

    btCollisionShape* CreateShape(const glm::vec3& scale) override;
    void LocalBox(glm::vec3& center, glm::vec3& halfExtents) const override;

protected:
    void OnEnable() override;

private:
    struct Hit {
        bool hit = false;
        float distance = 0;
        glm::vec3 normal{0};
        glm::vec3 point{0};
    };
    struct Attempt {
        glm::vec3 pos{0};
        uint32_t flags = 0;
        bool landed = false;
        bool walkable = false;
        Hit ground;
        std::vector<glm::vec3> walls;
    };
    Attempt TryMove(const glm::vec3& start, const glm::vec3& motion, float step, bool snapDown) const;
    bool WalkableEdge(const Hit& ground, const glm::vec3& center, float feetY) const;
    glm::vec3 CapsuleCenter() const;
    Hit Sweep(const glm::vec3& from, const glm::vec3& motion) const;
    glm::vec3 SweepMove(const glm::vec3& from, const glm::vec3& motion, Hit& hit) const;
    glm::vec3 Depenetrate(const glm::vec3& center) const;
    void Place(const glm::vec3& center);
    void LeaveGround();

    std::unique_ptr<btCapsuleShape> sweepShape_;
    float shapeRadius_ = 0, shapeHeight_ = 0;
    glm::vec3 velocity_{0};
    float unconstrained_ = 0;
    bool grounded_ = false, wasGrounded_ = false;
    bool onGround_ = false, wasOnGround_ = false;
    glm::vec3 groundNormal_{0, 1, 0};
    uint32_t flags_ = 0;
    std::vector<glm::vec3> walls_;
};

}  // namespace engine
