/*
 * Fits the object's culling sphere to targetRenderer in a pre-add hook. It prefers the mesh's own
 * local bounds and otherwise converts the renderer's world box; when neither can be had, the
 * sphere stays as it was.
 */
#include "game/render_tools/BoundCullableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

GT_DEFINE_TYPE(BoundCullableObject, "BoundCullableObject") {
    t.Field("targetRenderer", &BoundCullableObject::targetRenderer);
}

void BoundCullableObject::OnPreAddObject() {
    engine::Renderer* r = targetRenderer.Get();
    GT_FAIL_IF(
        !r, "BoundCullableObject '" << GetGameObject().GetName() << "': no targetRenderer; keeps its sphere");
    // A mesh renderer on this object: its mesh bounds are already in local space.
    if (dynamic_cast<engine::MeshRenderer*>(r) && &r->GetGameObject() == &GetGameObject()) {
        auto* filter = r->GetComponent<engine::MeshFilter>();
        // A missing filter or mesh is not an error: the code falls through to the world bounds.
        if (auto mesh = filter ? filter->GetSharedMesh() : nullptr) {
            SetLocalBounds(mesh->GetBounds());
            return;
        }
    }
    engine::Bounds world;
    if (!r->GetWorldBounds(world)) return;
    // Only the centre is moved into local space. The extents stay in world units, which suits
    // GetSphereInfo, as it applies no scale to the radius.
    engine::Bounds local{GetTransform().InverseTransformPoint(world.center), world.extents};
    SetLocalBounds(local);
}
