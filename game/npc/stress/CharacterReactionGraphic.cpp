/*
 * Turns the reaction levels an NPC reports into animation. Start finds the animator and the
 * reaction component and subscribes to its event; a reported level then starts a clip at once
 * through the animator, while LateUpdate fades in the layer that shows it. The two share no timer:
 * the fade follows the reaction's own countdown.
 */
#include "game/npc/stress/CharacterReactionGraphic.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/NPCAnimator.h"
#include "game/framework/AnimationData.h"
#include "game/npc/stress/CharacterReaction.h"

GT_DEFINE_TYPE(CharacterReactionGraphic, "CharacterReactionGraphic") {
    t.Field("isFemale", &CharacterReactionGraphic::isFemale);
}

void CharacterReactionGraphic::Start() {
    animator = AnimatorObject().GetComponent<NPCAnimator>();
    // Looked up among the parents, so this component may sit on a child object of the NPC.
    characterReaction = GetGameObject().GetComponentInParent<CharacterReaction>(true);
    if (CharacterReaction* reaction = characterReaction.Get())
        reaction->OnReactionEvt.Add(this, &CharacterReactionGraphic::OnReaction);
    SetInitialized(true);
}

void CharacterReactionGraphic::OnDestroy() {
    if (CharacterReaction* reaction = characterReaction.Get())
        reaction->OnReactionEvt.Remove(this, &CharacterReactionGraphic::OnReaction);
}

void CharacterReactionGraphic::OnReaction(ReactionType type) {
    currentType = type;
    if (NPCAnimator* a = animator.Get()) a->PlayReaction(type, isFemale);
}

void CharacterReactionGraphic::LateUpdate() {
    NPCAnimator* a = animator.Get();
    const CharacterReaction* reaction = characterReaction.Get();
    if (!a || !reaction || !reaction->OnReaction()) return;
    engine::AnimationPlayer* player = a->Player();
    if (!player) return;
    constexpr int kLayer = AnimationHelper::OTHER_LAYER;
    // MoveTowards stops at the target: a 0.02 s frame adds 0.04 and the weight ends at exactly 1.
    player->SetLayerWeight(kLayer,
                           engine::math::MoveTowards(player->LayerWeight(kLayer), 1.0f,
                                                     kLayerRisePerSecond * engine::Time::DeltaTime()));
}
