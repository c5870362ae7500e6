#pragma once
#include <limits>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {
class CharacterJointNative;
}

// A ball-and-socket joint between this object's Rigidbody and connectedBody (the world when
// unset), with a twist range about axis and symmetric swing ranges about swingAxis (swing1) and
// their cross product (swing2), in degrees, measured from the pose the joint was framed in.
// The frame is taken from the transforms when the joint is first built, or at once by Rebuild.
// It survives its bodies being rebuilt (a change of kinematic state, mass, colliders).
class CharacterJoint : public Component {
    GT_TYPE(CharacterJoint, Component)
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0};  // in this object's local space
    glm::vec3 axis{1, 0, 0};
    glm::vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;  // at most 89: the middle axis of the decomposition
    float swing2Limit = 40.0f;
    // Newtons; infinity never breaks. A broken joint stays off until Rebuild.
    float breakForce = std::numeric_limits<float>::infinity();
    bool enableCollision = false;

    // Frames the joint in the current poses and rebuilds it with the current fields.
    void Rebuild();
    bool IsBuilt() const;
    bool IsBroken() const;
    // This body's rotation relative to the connected one in the joint frame: twist about axis,
    // swing1, swing2, in degrees (zero in the framing pose).
    glm::vec3 GetAngles() const;
    // Where the anchor is on this body and on the connected one (world); apart when stretched.
    glm::vec3 WorldAnchor() const;
    glm::vec3 ConnectedWorldAnchor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::CharacterJointNative;
    void CaptureFrames();
    void Build();
    void Drop();

    std::unique_ptr<detail::CharacterJointNative> native_;
    bool framed_ = false;
    glm::vec3 framePos_{0};  // joint frame in this object's space (unscaled)
    glm::quat frameRot_{1, 0, 0, 0};
    glm::vec3 connectedPos_{0};  // the same frame in the connected object's space (or the world)
    glm::quat connectedRot_{1, 0, 0, 0};
    bool broken_ = false;
    bool warned_ = false;
};

}  // namespace engine
