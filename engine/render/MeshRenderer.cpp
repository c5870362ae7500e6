/*
 * Turns the mesh of the object's MeshFilter into render items, one for each sub-mesh drawn, and
 * reports its world bounds. Both paths find the filter through a cached reference, then branch on
 * the static-batch state, which picks the sub-mesh range and the matrix. Nothing here switches
 * that state off once SetStaticBatchInfo has set it.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

GT_DEFINE_TYPE(MeshRenderer, "MeshRenderer") {}

MeshFilter* MeshRenderer::Filter() const {
    // A null result is not final: the lookup runs again on the next call, so a filter added later
    // is still found.
    if (MeshFilter* f = filter_.Get()) return f;
    filter_ = Ref<MeshFilter>(GetComponent<MeshFilter>());
    return filter_.Get();
}

void MeshRenderer::SetStaticBatchInfo(int firstSubMesh, int subMeshCount) {
    staticBatched_ = true;
    firstSubMesh_ = std::max(firstSubMesh, 0);
    subMeshCount_ = std::max(subMeshCount, 0);
}

glm::mat4 MeshRenderer::BatchMatrix() const {
    const Transform* root = staticBatchRootTransform.Get();
    return root ? root->LocalToWorld() : glm::mat4(1);
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
    MeshFilter* f = Filter();
    auto mesh = f ? f->GetSharedMesh() : nullptr;
    if (!mesh) return false;
    if (staticBatched_) {
        if (subMeshCount_ == 0 || firstSubMesh_ >= mesh->SubMeshCount()) return false;
        // Batch bounds are already in world space, so the root matrix is applied only to the
        // fallback.
        out = hasBatchBounds_ ? batchBounds_ : mesh->GetBounds().Transformed(BatchMatrix());
        return true;
    }
    out = mesh->GetBounds().Transformed(GetTransform().LocalToWorld());
    return true;
}

void MeshRenderer::CollectDraws(const Camera& camera, std::vector<RenderItem>& out) {
    MeshFilter* f = Filter();
    auto mesh = f ? f->GetSharedMesh() : nullptr;
    if (!mesh || mesh->SubMeshCount() == 0) return;
    const int first = staticBatched_ ? firstSubMesh_ : 0;
    const int end =
        staticBatched_ ? std::min(firstSubMesh_ + subMeshCount_, mesh->SubMeshCount()) : mesh->SubMeshCount();
    const glm::mat4 model = staticBatched_ ? BatchMatrix() : GetTransform().LocalToWorld();
    const size_t slots = std::max<size_t>(sharedMaterials.size(), 1);
    for (int s = first; s < end; ++s) {
        RenderItem item;
        item.mesh = mesh.get();
        item.subMesh = s;
        // Slots count from the start of the range: with first 4, count 3 and 6 sub-meshes, end is
        // 6, and sub-meshes 4 and 5 take slots 0 and 1 given two materials.
        item.material = MaterialForSlot(std::min<size_t>(s - first, slots - 1));
        item.block = PropertyBlock();
        item.model = model;
        item.renderer = this;
        out.push_back(item);
    }
}

}  // namespace engine
