#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Asset.h"

namespace engine {

// Keyframes of one bone: times in seconds (ascending), local rotations as Euler degrees and,
// optionally, local positions at the same times. Between keys rotations slerp.
struct BoneCurve {
    GT_RECORD(BoneCurve)
public:
    std::string bone;
    std::vector<float> times;
    std::vector<glm::vec3> rotations;
    std::vector<glm::vec3> positions;  // empty, or one per time

    std::vector<glm::quat> quats;  // from rotations, by Prepare
};

// A named marker at a normalised time (0..1) of the clip, for game code that reads clip events.
struct ClipEvent {
    GT_RECORD(ClipEvent)
public:
    float time = 0;
    std::string name;
};

// A keyframed pose sequence of a rig. Sampling past the end holds the last pose, or wraps for
// a looping clip. Root motion: positions of the character root over time, relative to the start.
class AnimationClip : public Asset {
    GT_TYPE(AnimationClip, Asset)
public:
    float length = 1;
    bool loop = false;
    std::vector<BoneCurve> curves;
    std::vector<ClipEvent> events;
    std::vector<float> rootTimes;
    std::vector<glm::vec3> rootPositions;

    void OnLoaded() override;
    // Checks the curves (dropping a broken one with a log line) and fills the quaternions; call
    // after building a clip in code.
    void Prepare();

    // The effective length: never below a frame, so normalised time stays finite.
    float Length() const { return length > kMinLength ? length : kMinLength; }
    // Seconds wrapped (looping) or clamped into the clip.
    float ClipTime(float seconds) const;
    glm::quat SampleRotation(const BoneCurve& c, float seconds) const;
    bool SamplePosition(const BoneCurve& c, float seconds, glm::vec3& out) const;
    // Root offset at an unwrapped time: a looping clip adds one cycle's travel per loop.
    glm::vec3 SampleRoot(float seconds) const;
    bool HasRootMotion() const { return !rootTimes.empty(); }
    const BoneCurve* FindCurve(const std::string& bone) const;

    // A clip by address; the ".json" suffix may be left out. A missing or broken file logs one
    // line (once per address) and gives null; an empty address gives null silently.
    static std::shared_ptr<AnimationClip> Load(const std::string& address);

    static constexpr float kMinLength = 1.0f / 60.0f;
};

// The address as given, or with ".json" added when only that file exists; empty when neither.
std::string ResolveAnimAddress(const std::string& address);

}  // namespace engine
