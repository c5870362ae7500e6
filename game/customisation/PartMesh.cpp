/*
 * Hands a mesh to whatever holds it for drawing: a skinned renderer keeps its own, any other
 * relies on the mesh filter beside it, and without a filter nothing changes.
 */
#include "game/customisation/PartMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"

void SetPartMesh(engine::Renderer& renderer, std::shared_ptr<engine::Mesh> mesh) {
    if (auto* skinned = dynamic_cast<engine::SkinnedMeshRenderer*>(&renderer)) {
        skinned->SetSharedMesh(std::move(mesh));
        return;
    }
    if (engine::MeshFilter* filter = renderer.GetGameObject().GetComponent<engine::MeshFilter>())
        filter->SetSharedMesh(std::move(mesh));
}
