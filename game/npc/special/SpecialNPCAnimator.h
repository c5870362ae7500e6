#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationClip;
class AnimationPlayer;
}  // namespace engine

namespace Core::AI::Special {

class INPCMove;
class INPCCombat;
class INPCHealth;

// Picks one of four clips each frame: dead, attacking, stopped, moving.
class SpecialNPCAnimator : public engine::Component {
    GT_TYPE(SpecialNPCAnimator, engine::Component)
public:
    static constexpr float kFadeTime = 0.2f;

    engine::Ref<engine::AnimationPlayer> animator;
    std::shared_ptr<engine::AnimationClip> AttackClip, MoveClip, IdleClip, DeadClip;

    // The clip the NPC's state asks for now (null without its systems).
    const std::shared_ptr<engine::AnimationClip>& CurrentClip() const;
    void PlayDeadAnimation();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<INPCMove> moveSystem_;
    engine::Ref<INPCCombat> combatSystem_;
    engine::Ref<INPCHealth> healthSystem_;
};

}  // namespace Core::AI::Special
