/*
 * Plays a timeline: Update moves time_ on, RaiseSignals hands out the markers from cursor_ up to
 * the new time, and Evaluate then poses the bound objects unless a handler paused or stopped play.
 * time_ is where tracks are posed and cursor_ is how far markers have been raised. SetTime can set
 * the two apart until the next update.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

GT_DEFINE_TYPE(TimelineBinding, "TimelineBinding") {
    t.Field("name", &TimelineBinding::name).Field("target", &TimelineBinding::target);
}

GT_DEFINE_TYPE(TimelinePlayer, "TimelinePlayer") {
    t.Field("timeline", &TimelinePlayer::timeline)
        .Field("bindings", &TimelinePlayer::bindings)
        .Field("playOnAwake", &TimelinePlayer::playOnAwake)
        .Field("wrapMode", &TimelinePlayer::wrapMode)
        .Field("timeUpdateMode", &TimelinePlayer::timeUpdateMode);
}

void TimelinePlayer::Start() {
    if (playOnAwake) Play();
}

// Poses the objects at once, but leaves markers to the next update. One at time 0 is still raised
// then, since cursor_ starts at 0 and RaiseSignals includes its lower bound.
void TimelinePlayer::Play() {
    if (!timeline) {
        GT_CLOG_WARNING("no timeline to play");
        return;
    }
    if (state_ == State::Stopped) {
        time_ = 0;
        cursor_ = 0;
    }
    state_ = State::Playing;
    Evaluate();
}

void TimelinePlayer::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void TimelinePlayer::Resume() {
    if (state_ == State::Paused) state_ = State::Playing;
}

// Resets the fields before raising the event, so a handler that calls Play keeps the state it set.
// Nothing is evaluated, so the objects keep their last pose.
void TimelinePlayer::Stop() {
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    time_ = 0;
    cursor_ = 0;
    stopped.Raise(this);
}

void TimelinePlayer::SetTime(double t) {
    t = std::clamp(t, 0.0, Duration());
    // Playing at 2 s, SetTime(5) leaves cursor_ at 2 and the next update raises the markers from 2
    // on; the same call while paused moves cursor_ to 5 and skips them.
    const bool forwardWhilePlaying = state_ == State::Playing && t >= time_;
    time_ = t;
    if (!forwardWhilePlaying) cursor_ = t;
}

void TimelinePlayer::Evaluate() {
    if (!timeline) return;
    for (int i = 0; i < timeline->RootTrackCount(); ++i) {
        if (muted_.count(i)) continue;
        for (auto& track : timeline->tracks[static_cast<size_t>(i)].tracks)
            if (track) track->Evaluate(ResolveBinding(track->binding), time_);
    }
}

// Muting goes by index and outlasts Stop and Play. cursor_ moves on regardless, so markers passed
// while muted are not raised after unmuting in the same pass.
void TimelinePlayer::MuteRootTrack(int index) {
    GT_CFAIL_IF(index < 0 || index >= RootTrackCount(), "no root track " << index << " to mute");
    muted_.insert(index);
}

void TimelinePlayer::UnmuteRootTrack(int index) {
    GT_CFAIL_IF(index < 0 || index >= RootTrackCount(), "no root track " << index << " to unmute");
    muted_.erase(index);
}

double TimelinePlayer::RootTrackStart(int index) const {
    if (index < 0 || index >= RootTrackCount()) return 0;
    return timeline->tracks[static_cast<size_t>(index)].Start();
}

// Of several bindings with the same name, the first in the list wins.
GameObject* TimelinePlayer::ResolveBinding(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const TimelineBinding& b : bindings)
        if (b.name == name) return b.target.Get();
    return nullptr;
}

void TimelinePlayer::Update() {
    if (state_ != State::Playing || !timeline) return;
    const double dt = timeUpdateMode == TimelineTimeUpdate::Unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const double duration = Duration();
    double next = time_ + dt;
    if (next < duration) {
        time_ = next;
        if (RaiseSignals(next, false)) Evaluate();
        return;
    }
    // The end of a pass: its last signals first.
    time_ = duration;
    if (!RaiseSignals(duration, true)) return;
    if (wrapMode == TimelineWrap::Loop && duration > 0) {
        // Carries the overshoot into the new pass: with a duration of 10, time 9.9 and a step of
        // 0.4, the markers up to and including 10 have been raised, time_ becomes 0.3 and those in
        // [0, 0.3) follow.
        time_ = std::fmod(next - duration, duration);
        cursor_ = 0;
        if (RaiseSignals(time_, false)) Evaluate();
        return;
    }
    Evaluate();
    EndStop();
}

void TimelinePlayer::EndStop() {
    state_ = State::Stopped;
    time_ = 0;
    cursor_ = 0;
    stopped.Raise(this);
}

bool TimelinePlayer::RaiseSignals(double limit, bool includeLimit) {
    struct Pending {
        const SignalTrack* track;
        const SignalMarker* marker;
    };
    std::vector<Pending> pending;
    for (int i = 0; i < timeline->RootTrackCount(); ++i) {
        if (muted_.count(i)) continue;
        for (auto& track : timeline->tracks[static_cast<size_t>(i)].tracks) {
            const auto* signals = dynamic_cast<const SignalTrack*>(track.get());
            if (!signals) continue;
            for (const SignalMarker& m : signals->signals)
                if (m.time >= cursor_ && (m.time < limit || (includeLimit && m.time <= limit)))
                    pending.push_back({signals, &m});
        }
    }
    // Markers were gathered track by track; the stable sort puts them in time order and keeps
    // track order for equal times.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.marker->time < b.marker->time; });
    // Handlers may change the timeline's state; the asset itself is shared and stays.
    std::shared_ptr<TimelineAsset> keep = timeline;
    for (const Pending& p : pending) {
        const double at = p.marker->time;
        Deliver(*p.track, *p.marker);
        if (state_ != State::Playing) {
            // Held back until play goes on (a Stop has reset the cursor already).
            if (state_ == State::Paused) {
                // The smallest step past the delivered marker: the inclusive lower bound won't
                // pick it again, while markers with a later time stay ahead of the cursor.
                cursor_ = std::nextafter(at, at + 1);
                time_ = std::max(time_, cursor_);
            }
            return false;
        }
    }
    cursor_ = includeLimit ? std::nextafter(limit, limit + 1) : limit;
    return true;
}

void TimelinePlayer::Deliver(const SignalTrack& track, const SignalMarker& marker) {
    signalRaised.Raise(marker.name);
    GameObject* target = track.binding.empty() ? &GetGameObject() : ResolveBinding(track.binding);
    if (!target) {
        GT_CLOG_WARNING("signal '" << marker.name << "' has no bound object '" << track.binding << "'");
        return;
    }
    for (Component* c : target->GetComponents<Component>()) {
        if (auto* receiver = dynamic_cast<ITimelineSignalReceiver*>(c)) receiver->OnTimelineSignal(marker.name);
        if (state_ != State::Playing) return;
    }
}

}  // namespace engine
