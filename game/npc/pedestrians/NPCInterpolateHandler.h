#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GraphicTransformInterpolator;
class ImplCullableObject;

// Stops interpolating a culled NPC's graphic (band -1) and one in band 3 or beyond.
class NPCInterpolateHandler : public engine::Component {
    GT_TYPE(NPCInterpolateHandler, engine::Component)
public:
    engine::Ref<ImplCullableObject> cullable;
    engine::Ref<GraphicTransformInterpolator> interpolator;

    void OnLODChanged(int band);

protected:
    void Awake() override;
};
