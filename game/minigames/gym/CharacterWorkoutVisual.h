#pragma once
#include <string>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Plays a gym character's clips on its layered animation player.
class CharacterWorkoutVisual : public engine::Component {
    GT_TYPE(CharacterWorkoutVisual, engine::Component)
public:
    static constexpr float kFadeSeconds = 0.3f;

    engine::Ref<engine::AnimationPlayer> animator;

    // Cross-fades to the clip; unless normalizedTime is -1, also sets the clip's speed and jumps
    // to that point. An empty clip leaves the pose as it is.
    void PlayTargetClip(const std::string& clip, float normalizedTime = -1, float speed = 1);
    // The clip last asked for ("" before any).
    const std::string& CurrentClip() const { return current_; }

protected:
    // The mannequin's bones come from a shared template on the default layer; the race's camera
    // sees only this object's layer, so the subtree takes it before the body parts are built.
    void Awake() override;

private:
    std::string current_;
};
