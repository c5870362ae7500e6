/*
 * Raises and lowers a range target, turning its colliders off for each move and on again once it
 * stands. Both moves go through PlayClip, which calls back at the clip's end, or at once without a
 * clip; phase_ decides whether the callback of a rise still counts.
 */
#include "game/minigames/shooting_range/ShootingTarget.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

GT_DEFINE_TYPE(ShootingTarget, "ShootingTarget") {
    t.Field("animationPlayer", &ShootingTarget::animationPlayer)
        .Field("upClip", &ShootingTarget::upClip)
        .Field("downClip", &ShootingTarget::downClip)
        .Field("colliders", &ShootingTarget::colliders)
        .Field("fxHeadshotPosition", &ShootingTarget::fxHeadshotPosition);
}

void ShootingTarget::EnableColliders(bool enabled) {
    for (auto& c : colliders)
        if (engine::Collider* collider = c.Get()) collider->SetEnabled(enabled);
}

void ShootingTarget::PlayClip(const std::string& clip, Callback atEnd) {
    engine::AnimationPlayer* player = animationPlayer.Get();
    engine::AnimationStatePtr state;
    if (player && !clip.empty()) {
        state = player->GetOrCreateState(0, clip);
        if (state && state->Clip()) state = player->Play(0, state);
    }
    if (!state || !state->Clip()) {
        // Without a clip the move is instant: the target still rises and falls.
        GT_CLOG_WARNING("no clip '" << clip << "' to play; the target moves at once");
        atEnd();
        return;
    }
    // The state may be left over from an earlier play, so it starts again from time 0.
    state->SetNormalizedTime(0);
    engine::Ref<ShootingTarget> self(this);
    // Weak, because the state holds the callback: a strong pointer would form a cycle and keep the
    // state alive.
    std::weak_ptr<engine::AnimationState> weak = state;
    state->SetEndCallback([self, weak, atEnd] {
        if (auto s = weak.lock()) s->RemoveEndCallback();
        // atEnd captures the target's raw this, so it must not run once the target is gone.
        if (self) atEnd();
    });
}

void ShootingTarget::PlayUpAnimation(Callback onCompleted) {
    EnableColliders(false);
    phase_ = Phase::Rising;
    PlayClip(upClip, [this, onCompleted] {
        if (phase_ != Phase::Rising) return;  // lowered before it stood
        phase_ = Phase::Standing;
        EnableColliders(true);
        if (onCompleted) onCompleted();
    });
}

void ShootingTarget::PlayDownAnimation(Callback onCompleted) {
    EnableColliders(false);
    downCompleted_ = std::move(onCompleted);
    if (phase_ == Phase::Falling) return;  // the running fall ends with the new completion
    phase_ = Phase::Falling;
    PlayClip(downClip, [this] {
        // Moved out and cleared before the call, so a completion that starts another move can
        // store its own.
        Callback done = std::move(downCompleted_);
        downCompleted_ = nullptr;
        if (done) done();
    });
}
