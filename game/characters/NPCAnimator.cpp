/*
 * Plays NPC reactions and action clips on top of the shared character animator, and turns the
 * passenger logic's door events into sounds. Reactions and action commands each keep their own
 * state handle. Crowd and argue clips go through PlayActionCommand, so the newest of these is the
 * state that UpdateActionCommandTime and StopActionCommand act on.
 */
#include "game/characters/NPCAnimator.h"

#include "engine/anim/AnimationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/INPCControlEntity.h"

GT_DEFINE_TYPE(NPCAnimator, "NPCAnimator") {
    t.Field("_reactionProfile", &NPCAnimator::_reactionProfile);
}

namespace {
constexpr int kOther = AnimationHelper::OTHER_LAYER;
constexpr float kActionTimeRate = 10.0f;
}  // namespace

void NPCAnimator::Awake() {
    // NPCs never drive: the vehicle layer stays unset.
    Initialize();
    // The passenger logic sits on this object or above it; without one the NPC simply makes no
    // door sounds.
    controlEntity = GetGameObject().GetComponentInParent<INPCControlEntity>();
    if (INPCControlEntity* control = controlEntity.Get()) {
        control->OnEnterEntityEvt().Add(this, &NPCAnimator::OnEnterEntity);
        control->OnCloseEntityEvt().Add(this, &NPCAnimator::OnCloseEntity);
    }
}

void NPCAnimator::OnDestroy() {
    if (INPCControlEntity* control = controlEntity.Get()) {
        control->OnEnterEntityEvt().Remove(this, &NPCAnimator::OnEnterEntity);
        control->OnCloseEntityEvt().Remove(this, &NPCAnimator::OnCloseEntity);
    }
}

void NPCAnimator::OnEnterEntity() {
    Raise(CharacterAnimationAudio::OPEN_DOOR);
}

void NPCAnimator::OnCloseEntity() {
    Raise(CharacterAnimationAudio::CLOSE_DOOR);
}

void NPCAnimator::PlayReaction(ReactionType type, bool isFemale) {
    if (!_reactionProfile) {
        GT_LOG_WARNING("NPCAnimator on " << GetGameObject().GetName() << ": no reaction profile");
        return;
    }
    engine::AnimationStatePtr state =
        CrossFade(kOther, _reactionProfile->GetRandomClip(type, isFemale), 0.2f);
    // With no state there is nothing to stop later, and the previous reaction's handle and stop
    // event stay as they were.
    if (!state) return;
    // One pending stop per reaction, so replaying a clip does not pile up stops on its state.
    if (reactionState_ && reactionStopEvent_) reactionState_->RemoveEvent(reactionStopEvent_);
    reactionState_ = state;
    // The callback is stored on the state itself, so a strong pointer would make the state keep
    // itself alive.
    std::weak_ptr<engine::AnimationState> weak = state;
    reactionStopEvent_ = state->AddEvent(kReactionStopTime, [weak] {
        if (auto s = weak.lock()) s->Stop();
    });
}

void NPCAnimator::PlayActionCommand(const std::string& clip, int targetLayer, float transitionTime,
                                    float normalizeTime) {
    // The layer comes from the caller and must lie in 0 to kLayerCount - 1; other values are
    // logged and leave the current command untouched.
    if (targetLayer < 0 || targetLayer >= kLayerCount) {
        GT_CLOG_WARNING("no layer " << targetLayer);
        return;
    }
    engine::AnimationStatePtr state = CrossFade(targetLayer, clip, transitionTime);
    if (!state) return;
    actionCommandState = state;
    // This moves the time by one step only; the caller carries on with UpdateActionCommandTime.
    if (normalizeTime != -1) EaseActionTime(normalizeTime);
}

void NPCAnimator::PlayCrowdState(const std::string& clip) {
    PlayActionCommand(clip, kOther, 0.2f, -1);
}

void NPCAnimator::PlayArgue() {
    // The argue clip's name comes from the animation data, so without data nothing plays.
    if (!data) return;
    PlayActionCommand(data->ArgueClip, kOther, 0.2f, -1);
}

void NPCAnimator::UpdateActionCommandTime(float normalizeTime) {
    // EaseActionTime uses the state without a check, so both of its callers make sure one exists.
    if (actionCommandState) EaseActionTime(normalizeTime);
}

void NPCAnimator::StopActionCommand() {
    if (actionCommandState) actionCommandState->Stop();
}

void NPCAnimator::EaseActionTime(float target) {
    // Moves the time towards the target by at most 10 per second. In a frame of 0.02 s the step is
    // 0.2, so going from 0 to 0.5 takes three calls: 0.2, 0.4, 0.5.
    actionCommandState->SetNormalizedTime(engine::math::MoveTowards(
        actionCommandState->NormalizedTime(), target, kActionTimeRate * engine::Time::DeltaTime()));
}
