/*
 * Loads the mesh a component names and keeps the component joined to Navigation while it is
 * enabled. A failed first load leaves an empty mesh, while a failed replacement keeps the old one.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBakeSettings.h"
#include "engine/nav/NavMeshStore.h"
#include "engine/nav/Navigation.h"

namespace engine {

GT_DEFINE_TYPE(NavMeshSurface, "NavMeshSurface") {
    t.Field("mesh", &NavMeshSurface::mesh)
        .Field("settings", &NavMeshSurface::settings)
        .Field("searchExtents", &NavMeshSurface::searchExtents)
        .Field("raisedAreaCost", &NavMeshSurface::raisedAreaCost);
}

const NavMeshBakeSettings& NavMeshSurface::Settings() const {
    static const NavMeshBakeSettings defaults;
    return settings ? *settings : defaults;
}

void NavMeshSurface::Awake() {
    // A mesh given through SetMesh before Awake is kept, and no file is read.
    if (mesh_ || mesh.empty()) return;
    std::string error;
    mesh_ = NavMeshStore::Load(mesh, Settings(), error);
    if (!mesh_) {
        GT_CLOG_ERROR(error << "; the surface stays empty");
        // An empty mesh has no query, so lookups on it find nothing.
        mesh_ = std::make_shared<NavMesh>();
    }
}

bool NavMeshSurface::ReplaceMesh(const std::string& address) {
    std::string error;
    std::shared_ptr<const NavMesh> next = NavMeshStore::Load(address, Settings(), error);
    if (!next) {
        GT_CLOG_ERROR(error << "; kept the current mesh");
        return false;
    }
    // Both members change only after the load succeeds, so the address keeps naming the mesh in
    // use.
    mesh_ = std::move(next);
    mesh = address;
    return true;
}

void NavMeshSurface::OnEnable() {
    Navigation::Join(this);
}

void NavMeshSurface::OnDisable() {
    Navigation::Leave(this);
}

void NavMeshSurface::OnDestroy() {
    Navigation::Leave(this);
}

}  // namespace engine
