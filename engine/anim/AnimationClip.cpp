/*
 * Checks keyframed clips after loading and samples them at a given time. Prepare drops unusable
 * curves and turns the Euler keys into quaternions. The samplers index those arrays without
 * checking them again, so it must run before sampling and after the keys change. Bone sampling
 * maps the time through ClipTime, then FindSpan picks two neighbouring keys and the blend between
 * them. Root sampling does its own wrapping, because it has to add up travel over the loops.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {

GT_DEFINE_TYPE(BoneCurve, "BoneCurve") {
    // The quats member is not registered, since Prepare derives it from the rotations.
    t.Field("bone", &BoneCurve::bone)
        .Field("times", &BoneCurve::times)
        .Field("rotations", &BoneCurve::rotations)
        .Field("positions", &BoneCurve::positions);
}

GT_DEFINE_TYPE(ClipEvent, "ClipEvent") {
    t.Field("time", &ClipEvent::time).Field("name", &ClipEvent::name);
}

GT_DEFINE_TYPE(AnimationClip, "AnimationClip") {
    t.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events)
        .Field("rootTimes", &AnimationClip::rootTimes)
        .Field("rootPositions", &AnimationClip::rootPositions);
}

void AnimationClip::OnLoaded() {
    Prepare();
}

void AnimationClip::Prepare() {
    const std::string who = Address().empty() ? GetName() : Address();
    // The negated test also catches a NaN length. The clip is kept, and Length() falls back to
    // kMinLength.
    if (!(length > 0)) GT_LOG_WARNING("clip " << who << ": length " << length << " is not positive");
    auto broken = [&](const BoneCurve& c) {
        const char* why = nullptr;
        // Empty curves must go because FindSpan reads the first and last time. The order test
        // accepts equal neighbouring times.
        if (c.times.empty())
            why = "no keys";
        else if (c.rotations.size() != c.times.size())
            why = "rotations do not match times";
        else if (!c.positions.empty() && c.positions.size() != c.times.size())
            why = "positions do not match times";
        else if (!std::is_sorted(c.times.begin(), c.times.end()))
            why = "times are not ascending";
        if (why) GT_LOG_ERROR("clip " << who << ": curve " << c.bone << ": " << why);
        return why != nullptr;
    };
    std::erase_if(curves, broken);
    for (BoneCurve& c : curves) {
        // Clearing first lets Prepare run again without doubling the keys; quats stays parallel to
        // times.
        c.quats.clear();
        for (const glm::vec3& e : c.rotations) c.quats.push_back(math::FromEulerDegrees(e));
    }
    if (rootTimes.size() != rootPositions.size() || !std::is_sorted(rootTimes.begin(), rootTimes.end())) {
        GT_LOG_ERROR("clip " << who << ": root motion keys are broken; dropped");
        // Both lists are emptied together, so HasRootMotion turns false and the clip still plays
        // in place.
        rootTimes.clear();
        rootPositions.clear();
    }
}

float AnimationClip::ClipTime(float seconds) const {
    const float len = Length();
    if (loop) return math::Repeat(seconds, len);
    return std::clamp(seconds, 0.0f, len);
}

namespace {
// The span [i, i+1] holding t and the blend within it.
void FindSpan(const std::vector<float>& times, float t, size_t& i, float& f) {
    if (t <= times.front()) {
        i = 0;
        f = 0;
        return;
    }
    if (t >= times.back()) {
        i = times.size() - 1;
        f = 0;
        return;
    }
    // With times 0, 1, 3 and t = 1.5, upper_bound stops at 3, so i = 1 and f = 0.5 / 2 = 0.25. The
    // two exits above guarantee a key on either side.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    i = static_cast<size_t>(it - times.begin()) - 1;
    const float span = times[i + 1] - times[i];
    f = span > 0 ? (t - times[i]) / span : 0;
}
}  // namespace

glm::quat AnimationClip::SampleRotation(const BoneCurve& c, float seconds) const {
    size_t i;
    float f;
    FindSpan(c.times, ClipTime(seconds), i, f);
    // At or past the last key there is no i + 1 to read, so the key itself is the answer.
    if (f <= 0 || i + 1 >= c.quats.size()) return c.quats[i];
    return math::Slerp(c.quats[i], c.quats[i + 1], f);
}

bool AnimationClip::SamplePosition(const BoneCurve& c, float seconds, glm::vec3& out) const {
    // On false, out is left untouched; the caller must not read it.
    if (c.positions.empty()) return false;
    size_t i;
    float f;
    FindSpan(c.times, ClipTime(seconds), i, f);
    out = i + 1 < c.positions.size() ? glm::mix(c.positions[i], c.positions[i + 1], f) : c.positions[i];
    return true;
}

glm::vec3 AnimationClip::SampleRoot(float seconds) const {
    if (rootTimes.empty()) return glm::vec3(0);
    auto at = [&](float t) {
        size_t i;
        float f;
        FindSpan(rootTimes, t, i, f);
        return i + 1 < rootPositions.size() ? glm::mix(rootPositions[i], rootPositions[i + 1], f)
                                            : rootPositions[i];
    };
    const float len = Length();
    if (!loop) return at(std::clamp(seconds, 0.0f, len));
    // For a 2 second clip that travels 3 units, 5 seconds gives 2 cycles: the offset at 1 second
    // plus 6. Because floor rounds down, negative times count backwards: -0.5 becomes cycle -1 at
    // 1.5 seconds.
    const float cycles = std::floor(seconds / len);
    const glm::vec3 perCycle = at(len) - at(0);
    return at(seconds - cycles * len) + perCycle * cycles;
}

const BoneCurve* AnimationClip::FindCurve(const std::string& bone) const {
    for (const BoneCurve& c : curves)
        if (c.bone == bone) return &c;
    return nullptr;
}

std::string ResolveAnimAddress(const std::string& address) {
    ContentDatabase& db = ContentDatabase::Get();
    if (address.size() > 5 && address.ends_with(".json") && db.Exists(address)) return address;
    if (db.Exists(address + ".json")) return address + ".json";
    return {};
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& address) {
    if (address.empty()) return nullptr;
    static std::set<std::string> reported;
    const std::string file = ResolveAnimAddress(address);
    std::shared_ptr<AnimationClip> clip;
    std::string error;
    if (!file.empty()) {
        clip = std::dynamic_pointer_cast<AnimationClip>(
            ContentDatabase::Get().LoadAsset(file, AnimationClip::StaticType(), error));
    } else {
        error = address + ": no such animation clip";
    }
    // A failed load is tried again on each call, but insert succeeds only the first time, which
    // limits the log to one line per address.
    if (!clip && reported.insert(address).second) GT_LOG_ERROR(error);
    return clip;
}

}  // namespace engine
