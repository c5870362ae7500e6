/*
 * Starts clips on one character through layer 0 of its animation player, and on waking copies the
 * object's own layer down to every descendant by recursion.
 */
#include "game/minigames/gym/CharacterWorkoutVisual.h"

#include "engine/anim/AnimationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

GT_DEFINE_TYPE(CharacterWorkoutVisual, "CharacterWorkoutVisual") {
    t.Field("animator", &CharacterWorkoutVisual::animator);
}

namespace {
void SetLayerBelow(engine::Transform& t, int layer) {
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        engine::Transform* child = t.GetChild(i);
        child->GetGameObject().SetLayer(layer);
        SetLayerBelow(*child, layer);
    }
}
}  // namespace

void CharacterWorkoutVisual::Awake() {
    SetLayerBelow(GetTransform(), GetGameObject().GetLayer());
}

void CharacterWorkoutVisual::PlayTargetClip(const std::string& clip, float normalizedTime, float speed) {
    if (clip.empty()) return;
    // The name is stored before the player is looked up, so CurrentClip reports the request even
    // when no player is set.
    current_ = clip;
    engine::AnimationPlayer* player = animator.Get();
    if (!player) return;
    engine::AnimationStatePtr state = player->CrossFade(0, clip, kFadeSeconds);
    // At -1 the state's speed is left alone too, so a speed passed without a time has no effect.
    if (!state || normalizedTime == -1) return;
    state->SetSpeed(speed);
    state->SetNormalizedTime(normalizedTime);
}
