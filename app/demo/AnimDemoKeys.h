#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ActiveRagdoll;
class AnimationPlayer;
class MultiAimConstraint;
class Transform;
}  // namespace engine

namespace gridtown {

// The animation demo's mannequin: builds the bones, the drawn body, the layered player, the
// ragdoll and an upper-body aim rig on its object, then maps keys to them: 1 idle, 2 walk,
// 3 run, 4 punch, 5 aim at `aimTarget`, G falls as a ragdoll and gets up once it settles.
class AnimDemoKeys : public engine::Component {
    GT_TYPE(AnimDemoKeys, engine::Component)
public:
    enum class Phase { Animated, Falling, GettingUp };

    engine::Ref<engine::Transform> aimTarget;
    // Layers the get-up ray stands the root on.
    int groundLayers = 1;
    float fallPush = 3;

    static constexpr const char* kIdle = "anim/character/idle";
    static constexpr const char* kWalk = "anim/character/walk_forward";
    static constexpr const char* kRun = "anim/character/run_forward";
    static constexpr const char* kPunch = "anim/hands/punch_right";
    static constexpr const char* kAim = "anim/rifle/aim_idle";
    static constexpr int kBaseLayer = 0;
    static constexpr int kUpperLayer = 1;

    engine::AnimationPlayer* Player() const { return player_.Get(); }
    engine::ActiveRagdoll* Ragdoll() const { return ragdoll_.Get(); }
    engine::MultiAimConstraint* ChestAim() const { return chestAim_.Get(); }
    Phase CurrentPhase() const { return phase_; }
    const std::string& Locomotion() const { return locomotion_; }

    void PlayLocomotion(const std::string& clip);
    void Punch();
    void SetAiming(bool on);
    void Fall();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void StartGetUp();
    void FinishGetUp();

    engine::Ref<engine::AnimationPlayer> player_;
    engine::Ref<engine::ActiveRagdoll> ragdoll_;
    engine::Ref<engine::MultiAimConstraint> chestAim_;
    engine::Ref<engine::MultiAimConstraint> headAim_;
    std::string locomotion_ = kIdle;
    bool aiming_ = false;
    Phase phase_ = Phase::Animated;
    float phaseTime_ = 0;
    float stillTime_ = 0;
};

}  // namespace gridtown
