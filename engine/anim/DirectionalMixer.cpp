/*
 * Holds clips placed on a 2D plane and works out how much each point counts for a given parameter.
 * Clips and Positions both follow the order of children, so one index fits both lists and the
 * weights computed from those positions. DirectionalWeights is a free function that needs only
 * points, no loaded clips.
 */
#include "engine/anim/DirectionalMixer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/geometric.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

namespace engine {

GT_DEFINE_TYPE(MixerChild, "MixerChild") {
    t.Field("clip", &MixerChild::clip).Field("position", &MixerChild::position);
}

GT_DEFINE_TYPE(DirectionalMixer, "DirectionalMixer") {
    t.Field("children", &DirectionalMixer::children);
}

const std::vector<std::shared_ptr<AnimationClip>>& DirectionalMixer::Clips() const {
    // The cache is filled on first use and again when its size differs from the number of
    // children. Clips that fail to load stay as null entries, which keeps the indices aligned.
    if (!loaded_ || clips_.size() != children.size()) {
        loaded_ = true;
        clips_.clear();
        for (const MixerChild& c : children) clips_.push_back(AnimationClip::Load(c.clip));
    }
    return clips_;
}

std::vector<glm::vec2> DirectionalMixer::Positions() const {
    std::vector<glm::vec2> out;
    for (const MixerChild& c : children) out.push_back(c.position);
    return out;
}

std::shared_ptr<DirectionalMixer> DirectionalMixer::Load(const std::string& address) {
    if (address.empty()) return nullptr;
    static std::set<std::string> reported;
    const std::string file = ResolveAnimAddress(address);
    std::shared_ptr<DirectionalMixer> mixer;
    std::string error = address + ": no such mixer";
    if (!file.empty())
        mixer = std::dynamic_pointer_cast<DirectionalMixer>(
            ContentDatabase::Get().LoadAsset(file, DirectionalMixer::StaticType(), error));
    // The set remembers reported addresses, so repeated loads of a bad one log a single error.
    if (!mixer && reported.insert(address).second) GT_LOG_ERROR(error);
    return mixer;
}

namespace {
// Weighs angle against length: one radian counts as much as a length difference of twice the
// average.
constexpr float kAngularFactor = 2.0f;
constexpr float kEpsilon = 1e-5f;

// Cross and dot product give the angle in radians without unit vectors; from (0, 1) to (1, 0) it
// is -pi/2.
float SignedAngle2D(glm::vec2 from, glm::vec2 to) {
    return std::atan2(from.x * to.y - from.y * to.x, glm::dot(from, to));
}
}  // namespace

std::vector<float> DirectionalWeights(const std::vector<glm::vec2>& points, glm::vec2 p) {
    const size_t n = points.size();
    std::vector<float> w(n, 0.0f);
    if (n == 0) return w;
    if (n == 1) {
        w[0] = 1;
        return w;
    }
    const float pMag = glm::length(p);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 pi = points[i];
        const float iMag = glm::length(pi);
        float weight = 1;
        // Each other point j can only lower the weight of i, so the loop stops once it reaches
        // zero.
        for (size_t j = 0; j < n && weight > 0; ++j) {
            if (j == i) continue;
            const glm::vec2 pj = points[j];
            const float jMag = glm::length(pj);
            const float avg = (iMag + jMag) * 0.5f;
            if (avg < kEpsilon) continue;  // two centre points
            glm::vec2 ij, ip;
            // A centre point has no direction, so pairs with one compare lengths alone. With
            // points (0, 0) and (0, 1) and p = (0, 0.5), ij is (2, 0) and ip is (1, 0) for the
            // centre, giving h = 1 - 2/4 = 0.5.
            if (iMag < kEpsilon) {
                ij = {jMag / avg, 0};
                ip = {pMag / avg, pMag < kEpsilon ? 0 : SignedAngle2D(pj, p) * kAngularFactor};
                // The centre's band only depends on distance from it.
                ip.y = 0;
            } else if (jMag < kEpsilon) {
                ij = {-iMag / avg, 0};
                ip = {(pMag - iMag) / avg, 0};
            } else {
                ij = {(jMag - iMag) / avg, SignedAngle2D(pi, pj) * kAngularFactor};
                ip = {(pMag - iMag) / avg, pMag < kEpsilon ? 0 : SignedAngle2D(pi, p) * kAngularFactor};
            }
            const float len2 = glm::dot(ij, ij);
            // Coincident points would divide by zero, so they do not limit each other.
            if (len2 < kEpsilon) continue;
            const float h = 1.0f - glm::dot(ip, ij) / len2;
            weight = std::min(weight, std::clamp(h, 0.0f, 1.0f));
        }
        w[i] = weight;
    }
    float sum = 0;
    for (float x : w) sum += x;
    if (sum <= kEpsilon) {
        // Outside every band (no centre point and a zero parameter): the nearest point.
        size_t best = 0;
        for (size_t i = 1; i < n; ++i)
            if (glm::length(points[i] - p) < glm::length(points[best] - p)) best = i;
        std::fill(w.begin(), w.end(), 0.0f);
        w[best] = 1;
        return w;
    }
    // Bands overlap, so the raw sum can pass 1: with points (0, 0), (0, 1), (1, 0) and p halfway
    // out on the diagonal, each gets 0.5, and dividing by 1.5 leaves a third each.
    for (float& x : w) x /= sum;
    return w;
}

}  // namespace engine
