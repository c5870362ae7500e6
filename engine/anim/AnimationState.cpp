/*
 * Keeps the clock, weight fade and callbacks of one clip or mixer on a layer. Update moves the
 * weight toward its target, then advances the normalised time and hands the span just covered to
 * Fire, which runs the callbacks lying in it. Stop and SetNormalizedTime are the two ways the time
 * jumps; both raise timeVersion_, which makes a Fire in progress drop its remaining callbacks. A
 * mixer takes its length and looping from its child states.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLayer.h"
#include "engine/anim/DirectionalMixer.h"
#include "engine/core/Math.h"

namespace engine {

AnimationState::AnimationState(std::shared_ptr<AnimationClip> clip, std::weak_ptr<AnimationLayer> layer)
    : clip_(std::move(clip)), layer_(std::move(layer)) {}

AnimationState::AnimationState(std::shared_ptr<DirectionalMixer> mixer, std::weak_ptr<AnimationLayer> layer)
    : mixer_(std::move(mixer)), layer_(std::move(layer)) {
    // The children get an empty layer pointer, so LayerIndex gives -1 for them and SetClip on one
    // re-keys nothing. They follow the order of the mixer's clips, which lets Length pair child i
    // with weight i.
    if (!mixer_) return;
    const auto& clips = mixer_->Clips();
    for (const auto& c : clips)
        children_.push_back(std::make_shared<AnimationState>(c, std::weak_ptr<AnimationLayer>()));
}

int AnimationState::LayerIndex() const {
    auto l = layer_.lock();
    return l ? l->Index() : -1;
}

void AnimationState::SetClip(std::shared_ptr<AnimationClip> clip) {
    if (clip == clip_) return;
    // This local handle keeps the old clip alive through Rekey, which receives only its raw
    // pointer.
    std::shared_ptr<AnimationClip> old = std::move(clip_);
    clip_ = std::move(clip);
    if (auto l = layer_.lock()) l->Rekey(this, old.get(), clip_.get());
}

std::vector<float> AnimationState::ChildWeights() const {
    if (!mixer_) return {};
    return DirectionalWeights(mixer_->Positions(), parameter_);
}

void AnimationState::SetWeight(float w) {
    // Negative weights become 0, but nothing caps the weight at 1.
    weight_ = std::max(0.0f, w);
    targetWeight_ = weight_;
    fadeSpeed_ = 0;
}

void AnimationState::Stop() {
    playing_ = false;
    weight_ = targetWeight_ = fadeSpeed_ = 0;
    time_ = previousTime_ = 0;
    ++timeVersion_;
}

void AnimationState::SetNormalizedTime(float t) {
    // Both times move together, so the jump leaves no span that root motion could read as
    // movement.
    time_ = previousTime_ = t;
    ++timeVersion_;
}

void AnimationState::SetTime(float seconds) {
    SetNormalizedTime(seconds / Length());
}

float AnimationState::Length() const {
    if (clip_) return clip_->Length();
    if (!mixer_ || children_.empty()) return 1;
    const std::vector<float> w = ChildWeights();
    float len = 0, sum = 0;
    for (size_t i = 0; i < children_.size(); ++i) {
        // Children without a clip are left out of both sums, so the others still give a true
        // average. Lengths 1 and 2 at weights 0.25 and 0.75 give 1.75 seconds.
        if (!children_[i]->clip_) continue;
        len += w[i] * children_[i]->clip_->Length();
        sum += w[i];
    }
    return sum > 0 && len > 0 ? len / sum : 1;
}

bool AnimationState::IsLooping() const {
    if (clip_) return clip_->loop;
    // One looping child is enough to make the whole mixer loop.
    for (const auto& c : children_)
        if (c->clip_ && c->clip_->loop) return true;
    return false;
}

uint64_t AnimationState::AddEvent(float normalizedTime, Callback callback) {
    // Ids start at 1, which leaves 0 free to mark the end callback in Fire.
    const uint64_t id = nextEventId_++;
    events_.push_back({id, normalizedTime, std::make_shared<Callback>(std::move(callback))});
    return id;
}

void AnimationState::RemoveEvent(uint64_t id) {
    std::erase_if(events_, [&](const TimedEvent& e) { return e.id == id; });
}

float AnimationState::EffectiveEndTime() const {
    if (!std::isnan(endTime_)) return endTime_;
    return speed_ < 0 ? 0.0f : 1.0f;
}

void AnimationState::SetEndCallback(Callback callback) {
    // Each call makes a new shared object, even for the same function; Fire compares these
    // pointers to notice that the end callback was replaced.
    endCallback_ = callback ? std::make_shared<Callback>(std::move(callback)) : nullptr;
}

void AnimationState::ClearEvents() {
    events_.clear();
    endCallback_.reset();
    endTime_ = std::numeric_limits<float>::quiet_NaN();
}

void AnimationState::StartFade(float target, float speed) {
    targetWeight_ = target;
    // A fade counts as running while fadeSpeed_ is above 0, so one with no distance or no speed
    // lands on its target here.
    if (speed <= 0 || weight_ == target) {
        weight_ = target;
        fadeSpeed_ = 0;
    } else {
        fadeSpeed_ = speed;
    }
}

void AnimationState::Update(float dt) {
    // Fades run even when the state is not playing. One that reaches 0 stops the state and
    // returns, so that last step neither advances the time nor fires callbacks.
    if (fadeSpeed_ > 0) {
        weight_ = math::MoveTowards(weight_, targetWeight_, fadeSpeed_ * dt);
        if (weight_ == targetWeight_) {
            fadeSpeed_ = 0;
            if (targetWeight_ <= 0) {
                Stop();
                return;
            }
        }
    }
    if (!playing_) return;
    const double from = time_;
    // A dt of 0.1 at speed 2 over a length of 4 seconds adds 0.05.
    time_ += static_cast<double>(dt) * speed_ / Length();
    previousTime_ = from;
    Fire(from, time_);
}

void AnimationState::Fire(double from, double to) {
    if (from == to || (events_.empty() && !endCallback_)) return;
    const bool forward = to > from;
    const bool loops = IsLooping();
    struct Hit {
        double at;
        uint64_t id;  // 0 for the end
        std::shared_ptr<Callback> fn;
    };
    std::vector<Hit> hits;
    auto passes = [&](double mark, uint64_t id, const std::shared_ptr<Callback>& fn) {
        if (!loops) {
            // The span leaves out its start and includes its end, so a mark on a frame boundary
            // fires once: 0.5 fires for 0.4 to 0.5, not again for 0.5 to 0.6. A mark at 0 does not
            // fire when playing forward from 0.
            if (forward ? (from < mark && mark <= to) : (to <= mark && mark < from))
                hits.push_back({mark, id, fn});
            return;
        }
        // Every loop's copy of the mark inside the span; a long frame fires a few at most.
        constexpr int kMaxPerFrame = 8;
        if (forward) {
            // k is the first loop whose copy lies after the start. For a mark at 0.25 and a span
            // of 1.9 to 2.3, floor(1.65) + 1 is 2, so the copy at 2.25 fires.
            double k = std::floor(from - mark) + 1;
            for (int n = 0; k + mark <= to && n < kMaxPerFrame; ++n, k += 1)
                hits.push_back({k + mark, id, fn});
        } else {
            // The mirror case: going from 2.3 back to 2.2, ceil(2.05) - 1 is 2, which again finds
            // 2.25.
            double k = std::ceil(from - mark) - 1;
            for (int n = 0; k + mark >= to && n < kMaxPerFrame; ++n, k -= 1)
                hits.push_back({k + mark, id, fn});
        }
    };
    for (const TimedEvent& e : events_) passes(e.time, e.id, e.fn);
    if (endCallback_) passes(EffectiveEndTime(), 0, endCallback_);
    if (hits.empty()) return;
    // Callbacks run in the order the time met them. Equal times keep the order of adding, with the
    // end callback last.
    std::stable_sort(hits.begin(), hits.end(),
                     [&](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
    auto self = shared_from_this();  // a callback may drop the last other handle
    const uint64_t version = timeVersion_;
    // Each hit shares ownership of its function, so a callback may remove itself while it runs.
    for (const Hit& h : hits) {
        // A callback that moved the time, or removed a later callback, cancels the rest.
        if (timeVersion_ != version) break;
        if (h.id == 0) {
            if (endCallback_ != h.fn) continue;
        } else if (std::none_of(events_.begin(), events_.end(),
                                [&](const TimedEvent& e) { return e.id == h.id; })) {
            continue;
        }
        (*h.fn)();
    }
}

}  // namespace engine
