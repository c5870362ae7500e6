/*
 * Sorts caller-owned spheres into visible or hidden and into distance bands, and answers queries
 * from the stored results. A group enters a shared list on construction and leaves it on
 * destruction; a world system runs ComputeAll in the render phase, which refreshes each listed
 * group. Setters leave the stored results alone, so queries keep answering from the previous
 * Compute until the next one.
 */
#include "engine/render/CullingGroup.h"

#include <algorithm>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

namespace engine {

namespace {

// A function-local static exists by the first call, so a group built during static initialisation
// can register too.
std::vector<CullingGroup*>& Groups() {
    static std::vector<CullingGroup*> groups;
    return groups;
}

class CullingGroupSystem : public WorldSystem {
public:
    void OnRender() override { CullingGroup::ComputeAll(); }
};

// Each world that holds a group computes groups in its render phase.
void EnsureSystem() {
    // There may be no current world yet, or a new one since the group was made, which is why the
    // sphere setters call this again. The GetSystem check stops a second system from computing
    // everything twice.
    World* w = World::Current();
    if (w && !w->GetSystem<CullingGroupSystem>()) w->AddSystem(std::make_unique<CullingGroupSystem>());
}

}  // namespace

CullingGroup::CullingGroup() {
    Groups().push_back(this);
    EnsureSystem();
}

CullingGroup::~CullingGroup() {
    std::erase(Groups(), this);
}

void CullingGroup::SetTargetCamera(Camera* camera) {
    camera_ = Ref<Camera>(camera);
}
Camera* CullingGroup::GetTargetCamera() const {
    return camera_.Get();
}
void CullingGroup::SetDistanceReferencePoint(Transform* reference) {
    reference_ = Ref<Transform>(reference);
}

void CullingGroup::SetBoundingSpheres(const BoundingSphere* spheres, int capacity) {
    spheres_ = spheres;
    // A null array forces capacity 0 and so count 0. Shrinking capacity from 10 to 4 cuts a count
    // of 8 to 4.
    capacity_ = spheres ? std::max(capacity, 0) : 0;
    count_ = std::min(count_, capacity_);
    EnsureSystem();
}

void CullingGroup::SetBoundingSphereCount(int count) {
    count_ = std::clamp(count, 0, capacity_);
    EnsureSystem();
}

void CullingGroup::SetBoundingDistances(std::vector<float> distances) {
    if (!std::is_sorted(distances.begin(), distances.end())) {
        GT_LOG_ERROR("CullingGroup: distance bands are not ascending; sorted");
        std::sort(distances.begin(), distances.end());
    }
    distances_ = std::move(distances);
}

int CullingGroup::QueryIndices(bool visible, int distanceIndex, int* result, int resultLength,
                               int firstIndex) const {
    if (!result || resultLength <= 0) return 0;
    int n = 0;
    // The bound is computedCount_, not count_, as the result arrays may still be shorter than a
    // newly raised count.
    for (int i = std::max(firstIndex, 0); i < computedCount_ && n < resultLength; ++i)
        if ((visible_[i] != 0) == visible && band_[i] == distanceIndex) result[n++] = i;
    return n;
}

int CullingGroup::QueryIndices(int distanceIndex, int* result, int resultLength, int firstIndex) const {
    if (!result || resultLength <= 0) return 0;
    int n = 0;
    for (int i = std::max(firstIndex, 0); i < computedCount_ && n < resultLength; ++i)
        if (band_[i] == distanceIndex) result[n++] = i;
    return n;
}

bool CullingGroup::IsVisible(int index) const {
    return index >= 0 && index < computedCount_ && visible_[index] != 0;
}

int CullingGroup::GetDistance(int index) const {
    return index >= 0 && index < computedCount_ ? band_[index] : -1;
}

void CullingGroup::Compute() {
    computedCount_ = spheres_ ? count_ : 0;
    visible_.resize(computedCount_);
    band_.resize(computedCount_);
    Camera* cam = camera_.Get();
    Frustum frustum(cam ? cam->ProjectionMatrix() * cam->WorldToCameraMatrix() : glm::mat4(1));
    glm::vec3 origin(0);
    if (cam) {
        frustum.Normalize();
        origin = cam->GetTransform().GetPosition();
    }
    // The reference point wins over the camera; with neither, distances run from the world origin.
    if (Transform* ref = reference_.Get()) origin = ref->GetPosition();
    const int bands = BandCount();
    for (int i = 0; i < computedCount_; ++i) {
        const BoundingSphere& s = spheres_[i];
        visible_[i] = cam && frustum.IntersectsSphere(s.position, s.radius) ? 1 : 0;
        const float d = glm::distance(origin, s.position);
        // With distances 10 and 20, d = 10 passes the first and stops at the second, giving band
        // 1; d = 25 gives band 2.
        int b = 0;
        while (b < bands && d >= distances_[b]) ++b;
        band_[i] = b;
    }
}

void CullingGroup::ComputeAll() {
    for (CullingGroup* g : Groups()) g->Compute();
}

}  // namespace engine
