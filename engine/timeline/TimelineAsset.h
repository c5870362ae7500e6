#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"

namespace engine {

class AnimationClip;
class GameObject;

// A span of a track in timeline seconds.
struct TimelineClip {
    GT_RECORD(TimelineClip)
public:
    double start = 0;
    double end = 1;
};

// One pose key of a transform track; local position and Euler degrees.
struct TransformKey {
    GT_RECORD(TransformKey)
public:
    double time = 0;
    glm::vec3 position{0};
    glm::vec3 rotation{0};
};

// A clip of engine/anim played on the bound object's bones from `start` to `end`; `clipIn` is the
// clip time at `start`.
struct AnimationClipSpan {
    GT_RECORD(AnimationClipSpan)
public:
    double start = 0;
    double end = 1;
    double clipIn = 0;
    std::string clip;

    std::shared_ptr<AnimationClip> loaded;  // by the first evaluation
};

// A named marker: play raises it once per pass.
struct SignalMarker {
    GT_RECORD(SignalMarker)
public:
    double time = 0;
    std::string name;
};

// Base of the tracks of a group; `binding` names the object the player binds it to.
class TimelineTrack : public Record {
    GT_TYPE(TimelineTrack, Record)
public:
    std::string binding;
    // Applies the track's state at `time` to the bound object (null: nothing bound).
    virtual void Evaluate(GameObject* target, double time) {}
    // The span the track covers; false when it has nothing in time.
    virtual bool Span(double& start, double& end) const { return false; }
};

// Shows the bound object inside its clips and hides it outside them.
class ActivationTrack : public TimelineTrack {
    GT_TYPE(ActivationTrack, TimelineTrack)
public:
    std::vector<TimelineClip> clips;
    void Evaluate(GameObject* target, double time) override;
    bool Span(double& start, double& end) const override;
};

// Moves the bound object between keys (linear position, slerped rotation), held past the ends.
class TransformTrack : public TimelineTrack {
    GT_TYPE(TransformTrack, TimelineTrack)
public:
    std::vector<TransformKey> keys;
    void Evaluate(GameObject* target, double time) override;
    bool Span(double& start, double& end) const override;
};

// Poses the bound object's bones (descendants named as the clip's bones) while a clip covers time.
class AnimationTrack : public TimelineTrack {
    GT_TYPE(AnimationTrack, TimelineTrack)
public:
    std::vector<AnimationClipSpan> clips;
    void Evaluate(GameObject* target, double time) override;
    bool Span(double& start, double& end) const override;
};

// Markers raised by the player as play passes them; sent to the bound object's receivers.
class SignalTrack : public TimelineTrack {
    GT_TYPE(SignalTrack, TimelineTrack)
public:
    std::vector<SignalMarker> signals;
    bool Span(double& start, double& end) const override;
};

// A root track: a named group of tracks muted and unmuted together.
struct TimelineGroup {
    GT_RECORD(TimelineGroup)
public:
    std::string name;
    std::vector<std::unique_ptr<TimelineTrack>> tracks;

    // Earliest start of its tracks (0 when empty).
    double Start() const;
};

// A timeline: its duration and root tracks. Loading is strict: an unknown track kind, keys or
// markers out of order and a clip ending before it starts fail the file with its path.
class TimelineAsset : public Asset {
    GT_TYPE(TimelineAsset, Asset)
public:
    double duration = 1;
    std::vector<TimelineGroup> tracks;

    int RootTrackCount() const { return static_cast<int>(tracks.size()); }
};

}  // namespace engine
