#pragma once
#include "game/render_tools/ImplCullableObject.h"

// Keeps the sphere set in editor data (NPCs carry this kind).
class PredefineCullableObject : public ImplCullableObject {
    GT_TYPE(PredefineCullableObject, ImplCullableObject)
public:
    bool debugShow = false;

protected:
    void OnPreAddObject() override;
};
