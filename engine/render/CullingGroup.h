#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Transform;

struct BoundingSphere {
    glm::vec3 position{0};
    float radius = 0;
};

// Visibility and distance bands for an array of spheres that the owner keeps and rewrites in
// place. The render phase computes every live group once per frame, so queries return what the
// last rendered frame saw. Band 0 lies nearer than the first distance, band i between distances
// i-1 and i, and band N (N distances) beyond the last. Distance runs from the reference point
// (the camera's position until one is set) to the sphere's centre.
// Engine-side facility; kept here until engine/render carries it.
class CullingGroup {
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // Without a camera nothing is visible.
    void SetTargetCamera(Camera* camera);
    Camera* GetTargetCamera() const;
    void SetDistanceReferencePoint(Transform* reference);
    // Read in place at every computation; count entries from the start are used.
    void SetBoundingSpheres(const BoundingSphere* spheres, int capacity);
    void SetBoundingSphereCount(int count);
    int BoundingSphereCount() const { return count_; }
    // Ascending; an unsorted list is sorted with a log line.
    void SetBoundingDistances(std::vector<float> distances);
    int BandCount() const { return static_cast<int>(distances_.size()); }

    // Indices of spheres with that visibility in that band, from firstIndex, written to result
    // (at most resultLength); returns how many were written.
    int QueryIndices(bool visible, int distanceIndex, int* result, int resultLength,
                     int firstIndex = 0) const;
    // The same, visible or not.
    int QueryIndices(int distanceIndex, int* result, int resultLength, int firstIndex = 0) const;
    bool IsVisible(int index) const;
    int GetDistance(int index) const;

    // Runs in the render phase; tests may call it directly.
    void Compute();
    static void ComputeAll();

private:
    Ref<Camera> camera_;
    Ref<Transform> reference_;
    const BoundingSphere* spheres_ = nullptr;
    int capacity_ = 0;
    int count_ = 0;
    std::vector<float> distances_;
    // Results of the last computation, for computedCount_ spheres.
    std::vector<unsigned char> visible_;
    std::vector<int> band_;
    int computedCount_ = 0;
};

}  // namespace engine
