#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// Puts a scene's ambient light, fog and sky colours into RenderSettings while it is enabled, so
// a content scene can set them.
class SceneRenderSettings : public Component {
    GT_TYPE(SceneRenderSettings, Component)
public:
    Color ambientLight{0.35f, 0.38f, 0.45f, 1};
    bool fog = false;
    Color fogColor{0.6f, 0.68f, 0.78f, 1};
    float fogStartDistance = 50;
    float fogEndDistance = 400;
    Color skyTop{0.25f, 0.45f, 0.8f, 1};
    Color skyHorizon{0.72f, 0.8f, 0.9f, 1};
    Color skyBottom{0.35f, 0.33f, 0.3f, 1};

    void Apply() const;

protected:
    void OnEnable() override { Apply(); }
};

}  // namespace engine
