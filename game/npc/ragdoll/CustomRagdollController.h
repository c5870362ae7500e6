#pragma once
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine
struct NPCGraphicLoaderBodyPart;

// A rigged humanoid body that is either animated (kinematic bodies, trigger colliders) or a free
// ragdoll, and that gets up by itself: once the hip settles it plays a get-up clip under the
// fallen body, blends the bones from the fallen pose into it, then hangs itself back under the
// parent it had at initialisation. A dead fall never gets up.
class CustomRagdollController : public engine::Component {
    GT_TYPE(CustomRagdollController, engine::Component)
public:
    enum class RagdollState : int { animated = 0, ragdolled = 1, blendToAnim = 2 };
    struct BodyPart {
        engine::Ref<engine::Transform> transform;
        glm::vec3 storedPosition{0};
        glm::quat storedRotation{1, 0, 0, 0};
    };
    struct CacheTransform {
        glm::vec3 Position{0};
        glm::quat Rotation{1, 0, 0, 0};
    };

    static constexpr float kReleaseDelay = 0.5f;
    static constexpr float kGetUpTime = 2.8f;
    static constexpr float kSettledAngularSpeed = 0.2f;

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> _hipsTransform;
    engine::Ref<engine::Rigidbody> _headRigidbody;
    engine::Ref<engine::Transform> _leftFootTransform;
    engine::Ref<engine::Transform> _rightFootTransform;
    engine::Ref<engine::Transform> _leftHandTransform;
    engine::Ref<engine::Transform> _rightHandTransform;
    std::string _animationGetUpFromBelly = "GetUpFace";
    std::string _animationGetUpFromBack = "GetUpBack";
    engine::Ref<engine::Transform> Root;
    float ragdollToAnimBlendTime = 0.5f;
    float animToGetUpTransitionTime = 0.05f;

    // Raised in the physics step once a get-up has run its course.
    engine::Event<> OnGetUpEvt;

    // Once, before first use.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    // Knock-down that gets up again; nothing without a hip rigidbody.
    void UnleaseRagdoll(const glm::vec3& direction, float force);
    // Dead fall that never gets up; nothing without a head rigidbody.
    void UnleaseRagdollPerPart(const glm::vec3& direction, float force);
    // Back to the animated initial pose where the body stands; not re-parented.
    void ResetRagdoll();
    // Bones named in target take its local pose; others stay.
    void LoadLastStateTransform(const std::map<std::string, NPCGraphicLoaderBodyPart>& target);

    engine::Transform* Hip() const { return _hipsTransform.Get(); }
    engine::Rigidbody* HipRigidbody() const { return hipRigidbody_.Get(); }
    engine::Transform* ParentTf() const { return parentTf_.Get(); }
    bool IsRagdolled() const { return isRagdolled_; }
    RagdollState State() const { return state_; }
    bool DisableGetUp() const { return disableGetUp_; }
    // The get-up state chosen by the last get-up; empty before any.
    const std::string& LastGetUpState() const { return lastGetUpState_; }
    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return colliders_; }
    const std::vector<engine::Ref<engine::Rigidbody>>& Rigidbodies() const { return rigidbodies_; }

protected:
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void SetRagdoll(bool isRagdoll);
    void GetUp();
    void BlendToAnimation();
    bool PartOfBody(const engine::Collider* collider) const;

    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies_;
    std::vector<engine::Ref<engine::Collider>> colliders_;
    std::vector<engine::Ref<engine::Transform>> bones_;
    std::vector<BodyPart> bodyParts_;
    std::map<std::string, CacheTransform> originalPoseDict_;
    engine::Ref<engine::Transform> parentTf_;
    engine::Ref<engine::Rigidbody> hipRigidbody_;
    glm::vec3 cacheHeadLocalPos_{0};
    glm::quat cacheHeadLocalRot_{1, 0, 0, 0};
    float onRagdollTime_ = 0;
    float getUpTime_ = 0;
    bool isRagdolled_ = false;
    bool disableGetUp_ = false;
    bool initialized_ = false;
    bool lyingOnBack_ = false;
    RagdollState state_ = RagdollState::animated;
    double ragdollingEndTime_ = -100;
    glm::vec3 ragdolledHipPosition_{0};
    glm::vec3 ragdolledHeadPosition_{0};
    glm::vec3 ragdolledFeetPosition_{0};
    std::string lastGetUpState_;
};
