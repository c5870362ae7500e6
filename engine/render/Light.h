#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

// A directional light (the sun: it shines along its transform's forward) or a point light with
// a range. Lit shaders take one directional light and the nearest point lights (as many as the
// quality level's pixel light count, up to four).
class Light : public Component {
    GT_TYPE(Light, Component)
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    float shadowStrength = 1;

    static const std::vector<Light*>& ActiveLights();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
