/*
 * Turns the NPC's state into animation: Start finds the move, combat and health systems,
 * CurrentClip ranks what they report, and LateUpdate fades to the result each frame. The state is
 * read afresh every time, so nothing has to notify this component of a change.
 */
#include "game/npc/special/SpecialNPCAnimator.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "game/npc/special/INPCCombat.h"
#include "game/npc/special/INPCHealth.h"
#include "game/npc/special/INPCMove.h"

namespace Core::AI::Special {

GT_DEFINE_TYPE(SpecialNPCAnimator, "SpecialNPCAnimator") {
    t.Field("animator", &SpecialNPCAnimator::animator)
        .Field("AttackClip", &SpecialNPCAnimator::AttackClip)
        .Field("MoveClip", &SpecialNPCAnimator::MoveClip)
        .Field("IdleClip", &SpecialNPCAnimator::IdleClip)
        .Field("DeadClip", &SpecialNPCAnimator::DeadClip);
}

void SpecialNPCAnimator::Start() {
    if (!animator) animator = GetComponent<engine::AnimationPlayer>();
    // The systems may sit on a parent object, so the animated model can be a child of the NPC.
    moveSystem_ = GetGameObject().GetComponentInParent<INPCMove>();
    combatSystem_ = GetGameObject().GetComponentInParent<INPCCombat>();
    healthSystem_ = GetGameObject().GetComponentInParent<INPCHealth>();
}

const std::shared_ptr<engine::AnimationClip>& SpecialNPCAnimator::CurrentClip() const {
    // The function returns a reference, so the empty result needs storage that outlives the call.
    static const std::shared_ptr<engine::AnimationClip> kNone;
    const INPCHealth* health = healthSystem_.Get();
    const INPCCombat* combat = combatSystem_.Get();
    const INPCMove* move = moveSystem_.Get();
    if (!health || !combat || !move) return kNone;
    // The order is the priority: an NPC killed in the middle of an attack shows DeadClip, and one
    // attacking while stopped shows AttackClip rather than IdleClip.
    if (!health->IsAlive()) return DeadClip;
    if (combat->IsAttacking()) return AttackClip;
    if (move->IsStopped()) return IdleClip;
    return MoveClip;
}

// Starts the death fade at once without consulting the health system; LateUpdate still picks by
// state afterwards.
void SpecialNPCAnimator::PlayDeadAnimation() {
    if (engine::AnimationPlayer* player = animator.Get(); player && DeadClip)
        player->CrossFade(0, DeadClip, kFadeTime);
}

void SpecialNPCAnimator::LateUpdate() {
    engine::AnimationPlayer* player = animator.Get();
    const auto& clip = CurrentClip();
    // With no clip for the current state, no new fade is requested.
    if (player && clip) player->CrossFade(0, clip, kFadeTime);
}

}  // namespace Core::AI::Special
