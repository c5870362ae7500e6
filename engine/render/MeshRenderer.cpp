#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

GT_DEFINE_TYPE(MeshRenderer, "MeshRenderer") {}

MeshFilter* MeshRenderer::Filter() const {
    if (MeshFilter* f = filter_.Get()) return f;
    filter_ = Ref<MeshFilter>(GetComponent<MeshFilter>());
    return filter_.Get();
}

bool MeshRenderer::GetWorldBounds(Bounds& out) const {
    MeshFilter* f = Filter();
    auto mesh = f ? f->GetSharedMesh() : nullptr;
    if (!mesh) return false;
    out = mesh->GetBounds().Transformed(GetTransform().LocalToWorld());
    return true;
}

void MeshRenderer::CollectDraws(const Camera& camera, std::vector<RenderItem>& out) {
    MeshFilter* f = Filter();
    auto mesh = f ? f->GetSharedMesh() : nullptr;
    if (!mesh || mesh->SubMeshCount() == 0) return;
    const glm::mat4& model = GetTransform().LocalToWorld();
    const size_t slots = std::max<size_t>(sharedMaterials.size(), 1);
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        RenderItem item;
        item.mesh = mesh.get();
        item.subMesh = s;
        item.material = MaterialForSlot(std::min<size_t>(s, slots - 1));
        item.block = PropertyBlock();
        item.model = model;
        item.renderer = this;
        out.push_back(item);
    }
}

}  // namespace engine
