/*
 * Emits one render item per sub-mesh in the assigned range, all sharing the root's matrix, or the
 * identity when there is no root.
 */
#include "game/render_tools/StaticBatchRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

GT_DEFINE_TYPE(StaticBatchRenderer, "StaticBatchRenderer") {}

void StaticBatchRenderer::SetStaticBatchInfo(int firstSubMesh, int subMeshCount) {
    firstSubMesh_ = std::max(firstSubMesh, 0);
    subMeshCount_ = std::max(subMeshCount, 0);
}

bool StaticBatchRenderer::GetWorldBounds(engine::Bounds& out) const {
    if (!mesh_ || subMeshCount_ == 0) return false;
    out = bounds_;
    return true;
}

void StaticBatchRenderer::CollectDraws(const engine::Camera& camera, std::vector<engine::RenderItem>& out) {
    if (!mesh_) return;
    const engine::Transform* root = staticBatchRootTransform.Get();
    const glm::mat4 model = root ? root->LocalToWorld() : glm::mat4(1);
    // Clips the range to the sub-meshes the mesh really has, so an oversized count just draws
    // fewer items.
    const int end = std::min(firstSubMesh_ + subMeshCount_, mesh_->SubMeshCount());
    // At least 1, so slots - 1 cannot wrap around when there are no materials; with 2 materials,
    // four sub-meshes use slots 0, 1, 1, 1.
    const size_t slots = std::max<size_t>(sharedMaterials.size(), 1);
    for (int s = firstSubMesh_; s < end; ++s) {
        engine::RenderItem item;
        item.mesh = mesh_.get();
        item.subMesh = s;
        item.material = MaterialForSlot(std::min<size_t>(s - firstSubMesh_, slots - 1));
        item.block = PropertyBlock();
        item.model = model;
        item.renderer = this;
        out.push_back(item);
    }
}
