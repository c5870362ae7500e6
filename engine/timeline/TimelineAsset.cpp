/*
 * Reads timeline tracks from content and applies them to a game object at a given time. The list
 * readers check order and spans while loading, and the tracks rely on that when they search keys
 * or take the first and last entry as their span. Evaluate works from the time it is given and
 * keeps no playhead, so times may come in any order. Span reports the stretch a track covers, or
 * false when it is empty, and TimelineGroup::Start takes the earliest of these.
 */
#include "engine/timeline/TimelineAsset.h"

#include <algorithm>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Reads a list of timed entries and refuses one that comes before its predecessor.
template <class Owner, class Entry>
void OrderedList(TypeBuilder<Owner>& t, const char* name, std::vector<Entry> Owner::*member,
                 double Entry::*time, const char* what) {
    // Reads into a local list, so a refused file leaves the owner's entries untouched. Equal times
    // pass: 0, 2, 2 is accepted, while 0, 2, 1.5 fails at index 2. TransformTrack and the Span
    // methods need this order.
    t.Custom(
        name,
        [member, time, what](Owner& o, const Value& v, ReadContext& ctx) {
            std::vector<Entry> list;
            if (!FieldCodec<std::vector<Entry>>::Read(v, list, ctx)) return false;
            for (size_t i = 1; i < list.size(); ++i) {
                if (list[i].*time < list[i - 1].*time) {
                    ctx.PushIndex(i);
                    ctx.Error(std::string(what) + " out of order: " + std::to_string(list[i].*time) +
                              " after " + std::to_string(list[i - 1].*time));
                    // Undoes PushIndex, so that later errors do not carry this index in their
                    // path.
                    ctx.PopPath();
                    return false;
                }
            }
            o.*member = std::move(list);
            return true;
        },
        [member](const Owner& o, WriteContext& ctx) { return FieldCodec<std::vector<Entry>>::Write(o.*member, ctx); });
}

// A span whose end comes before its start fails the file.
template <class Owner, class Entry>
void SpanList(TypeBuilder<Owner>& t, const char* name, std::vector<Entry> Owner::*member) {
    // Only each entry by itself is checked; clips may overlap or come in any order. A clip whose
    // end equals its start passes, but no time falls inside it.
    t.Custom(
        name,
        [member](Owner& o, const Value& v, ReadContext& ctx) {
            std::vector<Entry> list;
            if (!FieldCodec<std::vector<Entry>>::Read(v, list, ctx)) return false;
            for (size_t i = 0; i < list.size(); ++i) {
                if (list[i].end < list[i].start) {
                    ctx.PushIndex(i);
                    ctx.Error("clip ends (" + std::to_string(list[i].end) + ") before it starts (" +
                              std::to_string(list[i].start) + ")");
                    ctx.PopPath();
                    return false;
                }
            }
            o.*member = std::move(list);
            return true;
        },
        [member](const Owner& o, WriteContext& ctx) { return FieldCodec<std::vector<Entry>>::Write(o.*member, ctx); });
}

// Looks at every clip because the list need not be sorted: 5 to 8 followed by 1 to 3 gives 1 to 8.
// The outputs are left alone when there are no clips.
template <class Entry>
bool SpanOf(const std::vector<Entry>& clips, double& start, double& end) {
    if (clips.empty()) return false;
    start = clips.front().start;
    end = clips.front().end;
    for (const Entry& c : clips) {
        start = std::min(start, c.start);
        end = std::max(end, c.end);
    }
    return true;
}

// Depth-first and without the root itself: a match deep under the first child wins over a second
// child of the same name.
Transform* FindBone(Transform& root, const std::string& name) {
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        Transform* c = root.GetChild(i);
        if (c->GetGameObject().GetName() == name) return c;
        if (Transform* deep = FindBone(*c, name)) return deep;
    }
    return nullptr;
}

}  // namespace

GT_DEFINE_TYPE(TimelineClip, "TimelineClip") {
    t.Field("start", &TimelineClip::start).Field("end", &TimelineClip::end);
}

GT_DEFINE_TYPE(TransformKey, "TransformKey") {
    t.Field("time", &TransformKey::time)
        .Field("position", &TransformKey::position)
        .Field("rotation", &TransformKey::rotation);
}

// `loaded` is not a field here; AnimationTrack::Evaluate fills it from `clip` on first use.
GT_DEFINE_TYPE(AnimationClipSpan, "AnimationClipSpan") {
    t.Field("start", &AnimationClipSpan::start)
        .Field("end", &AnimationClipSpan::end)
        .Field("clipIn", &AnimationClipSpan::clipIn)
        .Field("clip", &AnimationClipSpan::clip);
}

GT_DEFINE_TYPE(SignalMarker, "SignalMarker") {
    t.Field("time", &SignalMarker::time).Field("name", &SignalMarker::name);
}

GT_DEFINE_TYPE(TimelineTrack, "TimelineTrack") {
    t.Field("binding", &TimelineTrack::binding);
}

GT_DEFINE_TYPE(ActivationTrack, "ActivationTrack") {
    SpanList(t, "clips", &ActivationTrack::clips);
}

GT_DEFINE_TYPE(TransformTrack, "TransformTrack") {
    OrderedList(t, "keys", &TransformTrack::keys, &TransformKey::time, "key");
}

GT_DEFINE_TYPE(AnimationTrack, "AnimationTrack") {
    SpanList(t, "clips", &AnimationTrack::clips);
}

GT_DEFINE_TYPE(SignalTrack, "SignalTrack") {
    OrderedList(t, "signals", &SignalTrack::signals, &SignalMarker::time, "signal");
}

GT_DEFINE_TYPE(TimelineGroup, "TimelineGroup") {
    t.Field("name", &TimelineGroup::name).Field("tracks", &TimelineGroup::tracks);
}

GT_DEFINE_TYPE(TimelineAsset, "TimelineAsset") {
    t.Field("duration", &TimelineAsset::duration).Field("tracks", &TimelineAsset::tracks);
}

void ActivationTrack::Evaluate(GameObject* target, double time) {
    if (!target) return;
    bool inside = false;
    // The end is exclusive, so with clips 0 to 2 and 2 to 4 the target stays active across time 2
    // and goes inactive at 4. A track without clips keeps its target inactive.
    for (const TimelineClip& c : clips) inside = inside || (time >= c.start && time < c.end);
    // Calls SetActive only on a change, as this runs for every evaluated time.
    if (target->ActiveSelf() != inside) target->SetActive(inside);
}

bool ActivationTrack::Span(double& start, double& end) const {
    return SpanOf(clips, start, end);
}

void TransformTrack::Evaluate(GameObject* target, double time) {
    if (!target || keys.empty()) return;
    Transform& tr = target->GetTransform();
    // Finds the first key later than `time`. Of keys sharing a time, the last one therefore
    // applies once that time is reached.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](double t, const TransformKey& k) { return t < k.time; });
    // Outside the keys the nearest end pose is held.
    if (after == keys.begin() || after == keys.end()) {
        const TransformKey& k = after == keys.begin() ? keys.front() : keys.back();
        tr.SetLocalPosition(k.position);
        tr.SetLocalEulerAngles(k.rotation);
        return;
    }
    const TransformKey& a = *(after - 1);
    const TransformKey& b = *after;
    const double span = b.time - a.time;
    // With keys at 2 and 4, time 3 gives u = 0.5. Sorted keys always leave a positive span here;
    // the check guards the division for keys filled in from code, which skip the reader's order
    // test.
    const float u = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
    tr.SetLocalPosition(a.position + (b.position - a.position) * u);
    // Rotations are Euler angles in degrees. slerp takes the shorter way round, so 350 to 10 about
    // one axis turns by 20 degrees; a turn beyond 180 needs keys in between.
    tr.SetLocalRotation(glm::slerp(glm::quat(glm::radians(a.rotation)), glm::quat(glm::radians(b.rotation)), u));
}

bool TransformTrack::Span(double& start, double& end) const {
    if (keys.empty()) return false;
    start = keys.front().time;
    end = keys.back().time;
    return true;
}

void AnimationTrack::Evaluate(GameObject* target, double time) {
    if (!target) return;
    for (AnimationClipSpan& span : clips) {
        // The first clip in list order that covers the time is the only one applied. Between clips
        // nothing is written, so the bones keep their last pose.
        if (time < span.start || time >= span.end) continue;
        if (!span.loaded) span.loaded = AnimationClip::Load(span.clip);  // logs a miss once
        if (!span.loaded) return;
        // clipIn skips into the clip: a span starting at 2 with clipIn 0.5 asks for second 1.5 at
        // time 3. The subtraction is done in double before narrowing, to keep precision late in a
        // long timeline.
        const float seconds = span.loaded->ClipTime(static_cast<float>(time - span.start + span.clipIn));
        for (const BoneCurve& curve : span.loaded->curves) {
            Transform* bone = FindBone(target->GetTransform(), curve.bone);
            // A curve for a bone this rig lacks is skipped, and the others still play.
            if (!bone) continue;
            bone->SetLocalRotation(span.loaded->SampleRotation(curve, seconds));
            glm::vec3 p;
            // A curve that yields no position leaves the bone's own offset in place.
            if (span.loaded->SamplePosition(curve, seconds, p)) bone->SetLocalPosition(p);
        }
        return;
    }
}

bool AnimationTrack::Span(double& start, double& end) const {
    return SpanOf(clips, start, end);
}

bool SignalTrack::Span(double& start, double& end) const {
    if (signals.empty()) return false;
    // Relies on the order checked at load; a single signal gives a span of zero length.
    start = signals.front().time;
    end = signals.back().time;
    return true;
}

double TimelineGroup::Start() const {
    bool any = false;
    double best = 0;
    for (const auto& track : tracks) {
        double s = 0, e = 0;
        if (!track || !track->Span(s, e)) continue;
        // The flag keeps the initial 0 out of the minimum: tracks starting at 3 and 5 give 3. Null
        // and empty tracks do not count, and a group with nothing else starts at 0.
        best = any ? std::min(best, s) : s;
        any = true;
    }
    return best;
}

}  // namespace engine
