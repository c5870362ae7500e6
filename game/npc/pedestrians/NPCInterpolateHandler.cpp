/*
 * Switches graphic interpolation on or off as the cullable object reports a new level-of-detail
 * band.
 */
#include "game/npc/pedestrians/NPCInterpolateHandler.h"

#include "engine/core/GameObject.h"
#include "game/render_tools/ImplCullableObject.h"
#include "game/vehicles/GraphicTransformInterpolator.h"

GT_DEFINE_TYPE(NPCInterpolateHandler, "NPCInterpolateHandler") {
    t.Field("cullable", &NPCInterpolateHandler::cullable).Field("interpolator", &NPCInterpolateHandler::interpolator);
}

// References set through the fields are kept. Only empty ones are searched for, the cullable among
// the parents and the interpolator among the children.
void NPCInterpolateHandler::Awake() {
    if (!cullable)
        if (auto* found = GetGameObject().GetComponentInParent<ImplCullableObject>(true)) cullable = found;
    if (!interpolator)
        if (auto* found = GetGameObject().GetComponentInChildren<GraphicTransformInterpolator>(true)) interpolator = found;
    if (ImplCullableObject* c = cullable.Get()) c->OnLODChangedEvt.Add(this, &NPCInterpolateHandler::OnLODChanged);
}

void NPCInterpolateHandler::OnLODChanged(int band) {
    // Bands 0, 1 and 2 interpolate; -1 and 3 do not.
    if (GraphicTransformInterpolator* i = interpolator.Get()) i->FlagUpdateInterpolator = band >= 0 && band <= 2;
}
