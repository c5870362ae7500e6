#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;
class Transform;

// Draws its object's MeshFilter mesh: sub-mesh i with material slot i (the last slot for the rest).
// Renderers sharing mesh and material are drawn instanced.
//
// With a static-batch range it draws only sub-meshes [first, first + count) of a mesh that is
// already in world space, placed by the batch root's matrix (identity without a root); copies
// whose ranges lie back to back are drawn together.
class MeshRenderer : public Renderer {
    GT_TYPE(MeshRenderer, Renderer)
public:
    bool GetWorldBounds(Bounds& out) const override;
    void CollectDraws(const Camera& camera, std::vector<RenderItem>& out) override;

    void SetStaticBatchInfo(int firstSubMesh, int subMeshCount);
    bool IsStaticBatched() const { return staticBatched_; }
    int StaticBatchFirstSubMesh() const { return firstSubMesh_; }
    int StaticBatchSubMeshCount() const { return subMeshCount_; }
    // World bounds of the range, known when the batch is built; without them the whole mesh's.
    void SetStaticBatchBounds(const Bounds& bounds) {
        batchBounds_ = bounds;
        hasBatchBounds_ = true;
    }
    Ref<Transform> staticBatchRootTransform;

private:
    MeshFilter* Filter() const;
    glm::mat4 BatchMatrix() const;
    mutable Ref<MeshFilter> filter_;
    bool staticBatched_ = false;
    int firstSubMesh_ = 0;
    int subMeshCount_ = 0;
    Bounds batchBounds_;
    bool hasBatchBounds_ = false;
};

}  // namespace engine
