#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class Transform;

enum class RagdollLyingPose : uint8_t { None = 0, OnBack = 1, OnFace = 2, OnLeftSide = 3, OnRightSide = 4 };
enum class RagdollShape : uint8_t { Capsule = 0, Box = 1, Sphere = 2 };

// One physical body of a ragdoll: the bone it moves, the body it hangs from, its shape (sized
// from the bone's radius and length), its share of the mass and its joint limits in degrees
// (twist about the bone's X axis, swing1 about Y, swing2 about Z).
struct RagdollBodyInfo {
    GT_RECORD(RagdollBodyInfo)
public:
    std::string bone;
    std::string parent;
    RagdollShape shape = RagdollShape::Capsule;
    float massShare = 0.1f;
    float extraLength = 0;  // added to the shape along the bone (a hand on a forearm)
    float lowTwist = -30, highTwist = 30, swing1 = 20, swing2 = 20;
    bool spine = false;  // counted in the spine-limb velocities
};

// The physical body of a character whose bones are child transforms of `root` (BuildSkeleton).
// It builds a body per listed bone under a separate dummy skeleton object, joined by
// CharacterJoints. While kinematic the bodies follow the animated pose; while dynamic the bones
// show a blend of the animated pose and the bodies' pose, and muscles drive each body toward
// its animated rotation relative to its parent body, in proportion to the muscle power.
// The owner drives it with PhysicsStepUpdate and AfterFrameUpdate when manualUpdate is set;
// otherwise FixedUpdate and LateUpdate (after animation) do.
class ActiveRagdoll : public Component {
    GT_TYPE(ActiveRagdoll, Component)
public:
    ActiveRagdoll();
    ~ActiveRagdoll() override;

    Ref<Transform> root;
    // Switched off while ragdolled; the first AnimationPlayer, Animator or LegacyAnimation on
    // this object when unset.
    Ref<Component> animator;
    // Bone radii, lengths and directions; the mannequin when unset.
    std::shared_ptr<Skeleton> skeleton;
    // The mannequin's twelve bodies (pelvis, spine, chest, head, arms, legs) when empty.
    std::vector<RagdollBodyInfo> bodies;
    float totalMass = 70.0f;
    int layer = -1;  // the bodies' layer; -1 for this object's
    bool manualUpdate = false;
    // Share of a body's rotation error its muscles close per step at full power.
    float muscleSpring = 0.5f;

    static std::vector<RagdollBodyInfo> MannequinBodies();

    // Builds the bodies in the bind pose (Start does it); false, logged once, when bones are
    // missing (change the fields and call ResetBuild to try again).
    bool Build();
    bool IsBuilt() const { return built_; }
    void ResetBuild() { buildFailed_ = false; }
    GameObject* DummySkeleton() const;
    std::vector<Rigidbody*> Bodies() const;
    std::vector<Collider*> Colliders() const;
    Rigidbody* BodyOf(const std::string& bone) const;
    CharacterJoint* JointOf(const std::string& bone) const;

    void SetAllKinematic(bool kinematic);
    bool AllKinematic() const { return kinematic_; }
    // The bones blend toward the bodies' pose by `blend` over transitionTime; the bodies go dynamic.
    void SetFreeFall(bool freeFall, float blend = 1.0f, float transitionTime = 0.2f);
    bool IsFreeFall() const { return freeFall_; }
    float RagdollBlend() const { return blend_; }
    void SetAnimatorEnabled(bool enabled, float delay = 0);
    // Free fall, the muscles fade to musclePower over duration, and every body receives
    // `impulse` on each physics step of that duration (all at once when duration is 0).
    void FallWithImpact(float musclePower, const glm::vec3& impulse, float duration,
                        ForceMode mode = ForceMode::Impulse);
    // From the current power to target over duration seconds, after delay (physics time).
    void FadeMuscles(float target, float duration, float delay = 0);
    float MusclePower() const { return musclePower_; }
    void SetMusclePower(float power);

    // Back when the pelvis's forward points up (dot >= 0), else face down. allowNone: None when
    // the body is upright within tolerance; includeSides: a side when forward is level within it.
    RagdollLyingPose LyingPose(const glm::vec3& up = {0, 1, 0}, bool allowNone = false,
                               bool includeSides = false, float tolerance = 0.35f) const;
    // Mean over the spine bodies (the chest is not one).
    glm::vec3 SpineLimbsVelocity() const;
    glm::vec3 SpineLimbsAngularVelocity() const;
    // A yaw about up facing from the hips to the head (away from it when lying on the back),
    // as a get-up clip expects the root to face.
    glm::quat HipsToHeadRotation(const glm::vec3& up = {0, 1, 0}) const;
    // The get-up blend: the bones go from the pose they show now to a blend of the animated and
    // the bodies' pose (ragdollBlend 0: the animation) over duration; the muscles fade to
    // musclePower meanwhile and free fall ends.
    void BlendToAnimation(float ragdollBlend, float musclePower, float duration);
    bool IsBlendingToAnimation() const { return getUp_.active; }
    // Dynamic bodies are pulled onto the animated pose, fully once delay has passed, for duration.
    void ForceFollowAnimation(float duration, float delay = 0);
    // Puts the root on the ground below the hips (a ray on groundLayers) and, for a lying pose,
    // turns it to HipsToHeadRotation; the bones keep their world pose.
    void RepositionRoot(RagdollLyingPose pose, uint32_t groundLayers);
    // Ends fades, impacts, blends, forced following and pending animator switches.
    void StopAll();

    void PhysicsStepUpdate(float dt);
    void AfterFrameUpdate(float dt);

protected:
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Part {
        std::string bone;
        Ref<Transform> boneTransform;
        Ref<Rigidbody> body;
        Ref<CharacterJoint> joint;
        int boneIndex = -1;
        int parentPart = -1;
        bool spine = false;
        glm::vec3 lastPos{0}, prevPos{0};
        glm::quat lastRot{1, 0, 0, 0}, prevRot{1, 0, 0, 0};
    };
    struct Fade {
        bool active = false;
        float from = 0, to = 0, duration = 0, delay = 0, elapsed = 0;
        float Advance(float dt, float current);
    };

    Transform* Top() const;
    Component* Animator() const;
    void CollectBones();
    void CaptureAnimated();
    void ComputeBodyPose(std::vector<glm::quat>& rot, glm::vec3& hips) const;
    void WritePose(const std::vector<glm::quat>& rot, const glm::vec3& hips);
    void FollowKinematic(float dt);
    void DriveMuscles(float dt);
    const Part* HipsPart() const;

    bool built_ = false;
    bool buildFailed_ = false;
    bool kinematic_ = true;
    bool freeFall_ = false;
    bool posedByUs_ = false;
    float blend_ = 0;
    Fade blendFade_;
    float musclePower_ = 1.0f;
    Fade muscleFade_;
    glm::vec3 impulse_{0};
    ForceMode impulseMode_ = ForceMode::Impulse;
    float impulseTime_ = -1;
    float followTime_ = 0, followDelay_ = 0, followElapsed_ = 0;
    struct GetUp {
        bool active = false;
        float duration = 0, elapsed = 0, targetBlend = 0;
        std::vector<glm::quat> fromRot;
        glm::vec3 fromHips{0};
    } getUp_;

    Ref<GameObject> dummy_;
    std::vector<Part> parts_;
    // Every bone under the root, parents first, with its parent's index (-1: the root).
    std::vector<Ref<Transform>> bones_;
    std::vector<int> boneParent_;
    std::vector<int> bonePart_;
    int hipsBone_ = -1;
    // The animated pose, world space, as last seen after animation.
    std::vector<glm::quat> animRot_;
    std::vector<glm::vec3> animPos_;
    bool hasAnim_ = false;
    // What the bones showed when last written by the ragdoll.
    std::vector<glm::quat> shownRot_;
    glm::vec3 shownHips_{0};
    float trackDt_ = 0;
};

}  // namespace engine
