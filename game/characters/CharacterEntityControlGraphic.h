#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class TwoBoneIKConstraint;
}  // namespace engine
class CharacterControlEntity;
class ICoreAnimator;
class IVehicleController;

// A limb of the rider's rig.
enum class FREE_RIG : int { LEFT_HAND = 0, RIGHT_HAND = 1, LEFT_FOOT = 2, RIGHT_FOOT = 3 };

// Presents a character's vehicle entry: plays the enter and exit clips at a speed that fits the
// seat's interaction time, fades the vehicle layer out on exit, and keeps a rider's hands and feet
// on a motorbike's grips and pegs.
class CharacterEntityControlGraphic : public engine::Component {
    GT_TYPE(CharacterEntityControlGraphic, engine::Component)
public:
    static constexpr int kVehicleLayer = 3;
    static constexpr float kCarEnterClipSpeed = 5.5f;
    static constexpr float kBikeEnterClipSpeed = 1.0f;
    static constexpr float kCarExitClipSpeed = 5.83f;

    engine::Ref<engine::TwoBoneIKConstraint> LeftHandIK;
    engine::Ref<engine::TwoBoneIKConstraint> RightHandIK;
    engine::Ref<engine::TwoBoneIKConstraint> LeftLegIK;
    engine::Ref<engine::TwoBoneIKConstraint> RightLegIK;

    // The speed factor for clips of the given base speed over an interaction of this length.
    // Short interactions (1 s or less) play at the clips' own speed rather than dividing by a
    // zero or negative remainder.
    static float SpeedFactor(float baseSpeed, float interactTime);

    void UpdateFreeRigPosition(FREE_RIG limb, const glm::vec3& targetPosition,
                               const glm::quat& targetRotation, const glm::vec3& hintPosition);
    // Makes the limb follow a target and hint transform. The rig reads them when it solves, after
    // LateUpdate and the physics smoothing, so the hands stay on grips that move later in the
    // frame. Null leaves that part to the poses set above.
    void FollowFreeRigTarget(FREE_RIG limb, engine::Transform* target, engine::Transform* hint);

    IVehicleController* TargetVehicle() const { return targetVehicle_; }
    CharacterControlEntity* ControlEntity() const { return characterControlEntity.Get(); }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnEntrance();
    void OnRelease();
    void OnEndRelease();
    void OnForceRelease();
    void OnGettingVehicle(IVehicleController* vehicle);
    void BikeStep(float dt);
    void CarStep();
    engine::TwoBoneIKConstraint* Limb(FREE_RIG limb) const;
    void StopFollowing();

    engine::Ref<CharacterControlEntity> characterControlEntity;
    engine::Ref<ICoreAnimator> animator;
    // The vehicle's view lives as long as the vehicle; it is dropped at every release, and the
    // handle below says whether its object still exists.
    IVehicleController* targetVehicle_ = nullptr;
    engine::Ref<engine::Component> targetVehicleComponent_;
};
