/*
 * Loads the mesh named by the address field on demand, caching it until the address changes or
 * code sets a mesh directly.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

namespace engine {

GT_DEFINE_TYPE(MeshFilter, "MeshFilter") {
    t.Field("mesh", &MeshFilter::mesh);
}

std::shared_ptr<Mesh> MeshFilter::GetSharedMesh() const {
    if (!mesh.empty() && mesh != loadedAddress_) {
        // Recorded even if the load gives null, so a failed address is not retried on each call.
        loadedAddress_ = mesh;
        mesh_ = Mesh::Load(mesh);
    }
    return mesh_;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    mesh.clear();
    loadedAddress_.clear();
}

}  // namespace engine
