#pragma once
#include "engine/core/Ref.h"
#include "game/render_tools/ImplCullableObject.h"

namespace engine {
class Renderer;
}

// Sized from a renderer's bounds: centre = box centre, radius = the largest half-extent.
class BoundCullableObject : public ImplCullableObject {
    GT_TYPE(BoundCullableObject, ImplCullableObject)
public:
    engine::Ref<engine::Renderer> targetRenderer;

protected:
    void OnPreAddObject() override;
};
