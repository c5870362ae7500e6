/*
 * Keeps one layer's states and moves weight between them. States are owned by states_, while
 * byKey_ holds weak entries that map a clip or mixer pointer to its state, so a repeated request
 * finds the same one. CrossFade and Play restart a stopped state, raise it and lower the others.
 * Update then advances the layer's own fade before its states.
 */
#include "engine/anim/AnimationLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/DirectionalMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

void AnimationLayer::SetWeight(float w) {
    // The target moves along with the weight, so no later Update pulls it back.
    weight_ = targetWeight_ = std::max(0.0f, w);
    fadeSpeed_ = 0;
}

void AnimationLayer::StartFade(float target, float duration) {
    target = std::max(0.0f, target);
    targetWeight_ = target;
    if (duration <= 0 || weight_ == target) {
        weight_ = target;
        fadeSpeed_ = 0;
        return;
    }
    // Going from 0.25 to 1 over 0.5 seconds gives 1.5 per second. A speed of 0 means that no fade
    // is running.
    fadeSpeed_ = std::abs(target - weight_) / duration;
}

AnimationStatePtr AnimationLayer::GetOrCreateState(const std::shared_ptr<AnimationClip>& clip) {
    if (!clip) {
        GT_LOG_ERROR("animation layer " << index_ << ": no clip to make a state of");
        return nullptr;
    }
    if (auto s = FindState(clip.get())) return s;
    auto s = std::make_shared<AnimationState>(clip, weak_from_this());
    states_.push_back(s);
    byKey_[clip.get()] = s;
    return s;
}

AnimationStatePtr AnimationLayer::GetOrCreateState(const std::string& clipAddress) {
    if (clipAddress.empty()) return nullptr;
    if (auto clip = AnimationClip::Load(clipAddress)) return GetOrCreateState(clip);
    // The load above is tried first on each call. While it fails, one placeholder per address is
    // handed out, so callers get a stable, non-null state.
    auto& s = missing_[clipAddress];
    if (!s) {
        s = std::make_shared<AnimationState>(std::shared_ptr<AnimationClip>(), weak_from_this());
        states_.push_back(s);
    }
    return s;
}

AnimationStatePtr AnimationLayer::GetOrCreateMixer(const std::shared_ptr<DirectionalMixer>& mixer) {
    if (!mixer) {
        GT_LOG_ERROR("animation layer " << index_ << ": no mixer to make a state of");
        return nullptr;
    }
    auto it = byKey_.find(mixer.get());
    // An expired entry falls through and is overwritten below.
    if (it != byKey_.end())
        if (auto s = it->second.lock()) return s;
    auto s = std::make_shared<AnimationState>(mixer, weak_from_this());
    states_.push_back(s);
    byKey_[mixer.get()] = s;
    return s;
}

AnimationStatePtr AnimationLayer::GetOrCreateMixer(const std::string& mixerAddress) {
    if (mixerAddress.empty()) return nullptr;
    if (auto m = DirectionalMixer::Load(mixerAddress)) return GetOrCreateMixer(m);
    auto& s = missing_[mixerAddress];
    if (!s) {
        s = std::make_shared<AnimationState>(std::shared_ptr<DirectionalMixer>(), weak_from_this());
        states_.push_back(s);
    }
    return s;
}

AnimationStatePtr AnimationLayer::FindState(const AnimationClip* clip) const {
    if (!clip) return nullptr;
    auto it = byKey_.find(clip);
    return it == byKey_.end() ? nullptr : it->second.lock();
}

bool AnimationLayer::Owns(const AnimationStatePtr& state) const {
    return state && state->layer_.lock().get() == this;
}

AnimationStatePtr AnimationLayer::CrossFade(const AnimationStatePtr& state, float fadeTime) {
    if (!state) return nullptr;
    if (!Owns(state)) {
        GT_LOG_WARNING("animation layer " << index_ << ": cross-fade to a state of layer "
                                          << state->LayerIndex());
        // A state can only be faded against its siblings, so the request goes to the layer that
        // owns it.
        auto other = state->layer_.lock();
        return other ? other->CrossFade(state, fadeTime) : nullptr;
    }
    if (fadeTime <= 0) return Play(state);
    // This is the speed of a full 0 to 1 fade: a state already at 0.5 arrives in half of fadeTime.
    // The states are passed this speed, whereas the layer's own StartFade takes a duration.
    const float speed = 1.0f / fadeTime;
    if (!state->playing_) {
        // Both times are reset together; otherwise root motion, which uses their difference, would
        // include the jump back to 0.
        state->time_ = state->previousTime_ = 0;
        ++state->timeVersion_;
    }
    state->Begin();
    state->StartFade(1, speed);
    // The target is tested as well, so a state that has just begun to fade in at weight 0 is
    // turned round too.
    for (const auto& s : states_)
        if (s != state && (s->weight_ > 0 || s->targetWeight_ > 0)) s->StartFade(0, speed);
    if (weight_ != 1 || targetWeight_ != 1) StartFade(1, fadeTime);
    current_ = state;
    return state;
}

AnimationStatePtr AnimationLayer::CrossFade(const std::shared_ptr<AnimationClip>& clip, float fadeTime) {
    return CrossFade(GetOrCreateState(clip), fadeTime);
}

AnimationStatePtr AnimationLayer::Play(const AnimationStatePtr& state) {
    if (!state) return nullptr;
    if (!Owns(state)) {
        auto other = state->layer_.lock();
        return other ? other->Play(state) : nullptr;
    }
    if (!state->playing_) {
        state->time_ = state->previousTime_ = 0;
        ++state->timeVersion_;
    }
    state->Begin();
    state->SetWeight(1);
    for (const auto& s : states_)
        if (s != state && (s->playing_ || s->weight_ > 0)) s->Stop();
    // A layer that is fading, even from 0, keeps its fade.
    if (weight_ == 0 && fadeSpeed_ == 0) SetWeight(1);
    current_ = state;
    return state;
}

void AnimationLayer::StopAll() {
    for (const auto& s : states_) s->Stop();
}

void AnimationLayer::Update(float dt) {
    if (fadeSpeed_ > 0) {
        weight_ = math::MoveTowards(weight_, targetWeight_, fadeSpeed_ * dt);
        if (weight_ == targetWeight_) fadeSpeed_ = 0;
    }
    // Callbacks may add states: walk a snapshot.
    const std::vector<AnimationStatePtr> snapshot = states_;
    for (const auto& s : snapshot) s->Update(dt);
}

void AnimationLayer::Rekey(AnimationState* state, const AnimationClip* oldClip,
                           const AnimationClip* newClip) {
    if (oldClip) {
        auto it = byKey_.find(oldClip);
        // The entry may belong to another state of the same clip, so it is erased only if it
        // points to this one.
        if (it != byKey_.end() && it->second.lock().get() == state) byKey_.erase(it);
    }
    if (newClip) {
        auto& slot = byKey_[newClip];
        // A live state already registered for the new clip keeps the key.
        if (!slot.lock()) slot = state->weak_from_this();
    }
}

}  // namespace engine
