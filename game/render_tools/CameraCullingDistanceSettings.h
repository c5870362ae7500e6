#pragma once
#include <vector>

#include "engine/core/Component.h"

// Per-layer cull distances for the camera on this object; 0 leaves a layer at the far plane.
class CameraCullingDistanceSettings : public engine::Component {
    GT_TYPE(CameraCullingDistanceSettings, engine::Component)
public:
    struct Element {
        GT_RECORD(Element)
    public:
        float distance = 0;
        int layerIndex = 0;
    };

    std::vector<Element> elements;

    void ApplyCulling();

protected:
    void Start() override { ApplyCulling(); }
};
