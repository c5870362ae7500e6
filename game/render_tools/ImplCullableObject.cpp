/*
 * Registers the object on the first late update that finds a culling system, then polls its change
 * flags and passes the band on to listeners.
 */
#include "game/render_tools/ImplCullableObject.h"

#include "game/render_tools/GameplayCullingSystem.h"

GT_DEFINE_TYPE(ImplCullableObject, "ImplCullableObject") {}

void ImplCullableObject::LateUpdate() {
    if (!isInitialized) {
        if (refused_) return;
        GameplayCullingSystem* gcs = GameplayCullingSystem::Instance();
        CullingSystem* cs = gcs ? gcs->GetCullingSystem() : nullptr;
        if (!cs) return;
        OnPreAddObject();
        if (!cs->AddElement(this)) {
            // The refusal is remembered so that OnPreAddObject and AddElement are not called again
            // every frame.
            refused_ = true;
            return;
        }
        isInitialized = true;
        OnLODChangedEvt.Raise(-1);
    }
    if (HasLODChanged()) {
        SetHasLODChanged(false);
        OnLODChangedEvt.Raise(LOD());
    }
    if (HasVisibleChanged()) {
        SetHasVisibleChanged(false);
        OnLODChangedEvt.Raise(LOD());
    }
}
