#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"

namespace engine {

class AnimationClip;
class AvatarMask;
class DirectionalMixer;

// One layer of an AnimationPlayer: a weight, an additive flag, an optional body mask and its
// states (one per clip and one per mixer definition, created on first request and reused).
class AnimationLayer : public std::enable_shared_from_this<AnimationLayer> {
public:
    explicit AnimationLayer(int index) : index_(index) {}

    int Index() const { return index_; }

    float Weight() const { return weight_; }
    // Sets the weight at once and cancels a fade.
    void SetWeight(float w);
    float TargetWeight() const { return targetWeight_; }
    bool IsWeightFading() const { return fadeSpeed_ > 0; }
    // Moves the weight to target over duration seconds (at once for 0).
    void StartFade(float target, float duration);

    bool IsAdditive() const { return additive_; }
    void SetAdditive(bool a) { additive_ = a; }
    const std::shared_ptr<AvatarMask>& Mask() const { return mask_; }
    void SetMask(std::shared_ptr<AvatarMask> mask) { mask_ = std::move(mask); }

    // Null for a null clip (logged). A missing address logs once and gives a state that plays
    // nothing; an empty address gives null.
    AnimationStatePtr GetOrCreateState(const std::shared_ptr<AnimationClip>& clip);
    AnimationStatePtr GetOrCreateState(const std::string& clipAddress);
    AnimationStatePtr GetOrCreateMixer(const std::shared_ptr<DirectionalMixer>& mixer);
    AnimationStatePtr GetOrCreateMixer(const std::string& mixerAddress);
    AnimationStatePtr FindState(const AnimationClip* clip) const;

    // Fixed-speed cross-fade: the state goes to weight 1 and every other state here to 0, at a
    // speed at which a full fade takes fadeTime; the layer's weight goes to 1 over fadeTime. A
    // playing state keeps its time; a stopped one starts from 0. fadeTime <= 0 plays at once.
    AnimationStatePtr CrossFade(const AnimationStatePtr& state, float fadeTime);
    AnimationStatePtr CrossFade(const std::shared_ptr<AnimationClip>& clip, float fadeTime);
    // At once: the state at weight 1, the others stopped; a layer at weight 0 that is not
    // fading goes to 1, any other weight is kept.
    AnimationStatePtr Play(const AnimationStatePtr& state);
    void StopAll();

    const std::vector<AnimationStatePtr>& States() const { return states_; }
    // The state last played or faded in (null before any).
    AnimationStatePtr CurrentState() const { return current_.lock(); }

private:
    friend class AnimationState;
    friend class AnimationPlayer;

    bool Owns(const AnimationStatePtr& state) const;
    void Update(float dt);
    void Rekey(AnimationState* state, const AnimationClip* oldClip, const AnimationClip* newClip);

    int index_;
    float weight_ = 1;
    float targetWeight_ = 1;
    float fadeSpeed_ = 0;
    bool additive_ = false;
    std::shared_ptr<AvatarMask> mask_;
    std::vector<AnimationStatePtr> states_;
    std::map<const void*, std::weak_ptr<AnimationState>> byKey_;  // clip or mixer definition
    std::map<std::string, AnimationStatePtr> missing_;            // addresses with no clip
    std::weak_ptr<AnimationState> current_;
};

}  // namespace engine
