#include "game/minigames/gym/CharacterWorkoutVisual.h"

#include "engine/anim/AnimationState.h"

GT_DEFINE_TYPE(CharacterWorkoutVisual, "CharacterWorkoutVisual") {
    t.Field("animator", &CharacterWorkoutVisual::animator);
}

void CharacterWorkoutVisual::PlayTargetClip(const std::string& clip, float normalizedTime, float speed) {
    if (clip.empty()) return;
    current_ = clip;
    engine::AnimationPlayer* player = animator.Get();
    if (!player) return;
    engine::AnimationStatePtr state = player->CrossFade(0, clip, kFadeSeconds);
    if (!state || normalizedTime == -1) return;
    state->SetSpeed(speed);
    state->SetNormalizedTime(normalizedTime);
}
