#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationPlayer;
class Collider;
class Transform;
}  // namespace engine

// A range target: rises with its up clip (unhittable until it stands) and falls with its down
// clip (unhittable from the start of the fall).
class ShootingTarget : public engine::Component {
    GT_TYPE(ShootingTarget, engine::Component)
public:
    using Callback = std::function<void()>;
    enum class Phase { Idle, Rising, Standing, Falling };

    engine::Ref<engine::AnimationPlayer> animationPlayer;
    std::string upClip;
    std::string downClip;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::Transform> fxHeadshotPosition;

    engine::Transform* FxHeadshotPosition() const { return fxHeadshotPosition.Get(); }
    void PlayUpAnimation(Callback onCompleted);
    // A second call while falling replaces the first completion.
    void PlayDownAnimation(Callback onCompleted);
    void EnableColliders(bool enabled);
    Phase CurrentPhase() const { return phase_; }
    // Standing: the only phase in which a hit scores.
    bool IsHittable() const { return phase_ == Phase::Standing; }

private:
    void PlayClip(const std::string& clip, Callback atEnd);

    Phase phase_ = Phase::Idle;
    Callback downCompleted_;
};
