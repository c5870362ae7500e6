#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {
class Transform;
}

// Draws a range of sub-meshes of a shared, already world-placed mesh with the batch root's
// matrix. Stands in for the engine mesh renderer's static-batch range until it has one.
class StaticBatchRenderer : public engine::Renderer {
    GT_TYPE(StaticBatchRenderer, engine::Renderer)
public:
    void SetStaticBatchInfo(int firstSubMesh, int subMeshCount);
    int FirstSubMesh() const { return firstSubMesh_; }
    int SubMeshCount() const { return subMeshCount_; }
    void SetMesh(std::shared_ptr<engine::Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh_; }
    // World bounds of the range, computed when the batch was built.
    void SetBatchBounds(const engine::Bounds& bounds) { bounds_ = bounds; }

    engine::Ref<engine::Transform> staticBatchRootTransform;

    bool GetWorldBounds(engine::Bounds& out) const override;
    void CollectDraws(const engine::Camera& camera, std::vector<engine::RenderItem>& out) override;

private:
    std::shared_ptr<engine::Mesh> mesh_;
    engine::Bounds bounds_;
    int firstSubMesh_ = 0;
    int subMeshCount_ = 0;
};
