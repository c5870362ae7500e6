#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class AnimationClip;
class AnimationLayer;
class DirectionalMixer;

// One playable thing on a layer: a clip, or a 2D directional mixer of child clip states.
// Created by AnimationLayer::GetOrCreateState / GetOrCreateMixer; shared handles stay safe
// after the player is gone (they just stop mattering).
//
// Time is normalised (0 = start, 1 = end); it keeps growing past 1, so a looping state counts
// its loops and a non-looping one holds its last pose. Timed callbacks and the end callback
// fire once each time the time passes them (once per loop for a looping state).
class AnimationState : public std::enable_shared_from_this<AnimationState> {
public:
    using Callback = std::function<void()>;

    AnimationState(std::shared_ptr<AnimationClip> clip, std::weak_ptr<AnimationLayer> layer);
    AnimationState(std::shared_ptr<DirectionalMixer> mixer, std::weak_ptr<AnimationLayer> layer);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // The layer index, or -1 for a mixer's child or a state whose player is gone.
    int LayerIndex() const;

    // The clip (null for a mixer, or when the clip was missing: such a state plays nothing).
    const std::shared_ptr<AnimationClip>& Clip() const { return clip_; }
    // Replaces the clip, keeping the normalised time; the layer finds the state by the new clip.
    void SetClip(std::shared_ptr<AnimationClip> clip);

    bool IsMixer() const { return mixer_ != nullptr; }
    const std::shared_ptr<DirectionalMixer>& Mixer() const { return mixer_; }
    // A mixer's child states, in the definition's order.
    const std::vector<std::shared_ptr<AnimationState>>& Children() const { return children_; }
    glm::vec2 Parameter() const { return parameter_; }
    void SetParameter(glm::vec2 p) { parameter_ = p; }
    // The children's weights for the current parameter (sum 1).
    std::vector<float> ChildWeights() const;

    float Speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    float Weight() const { return weight_; }
    // Sets the weight at once and cancels a fade.
    void SetWeight(float w);
    float TargetWeight() const { return targetWeight_; }
    bool IsFading() const { return fadeSpeed_ > 0; }

    bool IsPlaying() const { return playing_; }
    // Stops at once: weight 0, time 0, not playing.
    void Stop();

    float NormalizedTime() const { return static_cast<float>(time_); }
    // Jumps without firing the callbacks in between.
    void SetNormalizedTime(float t);
    float Time() const { return static_cast<float>(time_) * Length(); }
    void SetTime(float seconds);
    // Seconds: the clip's, or for a mixer the children's lengths by weight; 1 with no clip.
    float Length() const;
    bool IsLooping() const;

    // A callback when the time passes t (normalised); returns an id for RemoveEvent.
    uint64_t AddEvent(float normalizedTime, Callback callback);
    void RemoveEvent(uint64_t id);
    // The end: NaN means the natural end (1, or 0 when playing backwards).
    void SetEndTime(float normalizedTime) { endTime_ = normalizedTime; }
    float EndTime() const { return endTime_; }
    float EffectiveEndTime() const;
    void SetEndCallback(Callback callback);
    void RemoveEndCallback() { endCallback_.reset(); }
    bool HasEndCallback() const { return endCallback_ != nullptr; }
    // Removes the timed callbacks and the end callback and returns the end time to the natural end.
    void ClearEvents();
    size_t EventCount() const { return events_.size(); }

private:
    friend class AnimationLayer;
    friend class AnimationPlayer;

    void StartFade(float target, float speed);
    void Begin() { playing_ = true; }
    // Advances weight and time by dt seconds and fires what was passed.
    void Update(float dt);
    void Fire(double from, double to);

    std::shared_ptr<AnimationClip> clip_;
    std::shared_ptr<DirectionalMixer> mixer_;
    std::vector<std::shared_ptr<AnimationState>> children_;
    std::weak_ptr<AnimationLayer> layer_;
    glm::vec2 parameter_{0};

    double time_ = 0;
    double previousTime_ = 0;  // before the last update, for root motion
    float speed_ = 1;
    float weight_ = 0;
    float targetWeight_ = 0;
    float fadeSpeed_ = 0;
    bool playing_ = false;

    struct TimedEvent {
        uint64_t id;
        float time;
        std::shared_ptr<Callback> fn;
    };
    std::vector<TimedEvent> events_;
    uint64_t nextEventId_ = 1;
    float endTime_ = std::numeric_limits<float>::quiet_NaN();
    std::shared_ptr<Callback> endCallback_;
    uint64_t timeVersion_ = 0;
};

using AnimationStatePtr = std::shared_ptr<AnimationState>;

}  // namespace engine
