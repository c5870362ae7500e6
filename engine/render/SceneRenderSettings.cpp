/*
 * Copies a scene's ambient light, fog and sky values from a component into the global
 * RenderSettings.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/render/RenderSettings.h"

namespace engine {

GT_DEFINE_TYPE(SceneRenderSettings, "SceneRenderSettings") {
    t.Field("ambientLight", &SceneRenderSettings::ambientLight);
    t.Field("fog", &SceneRenderSettings::fog);
    t.Field("fogColor", &SceneRenderSettings::fogColor);
    t.Field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    t.Field("skyTop", &SceneRenderSettings::skyTop);
    t.Field("skyHorizon", &SceneRenderSettings::skyHorizon);
    t.Field("skyBottom", &SceneRenderSettings::skyBottom);
}

// Runs on enable, so with several of these the last one enabled wins. Fields changed afterwards
// have no effect until Apply is called again, and the sun is left as it is.
void SceneRenderSettings::Apply() const {
    RenderSettings& s = RenderSettings::Get();
    s.ambientLight = ambientLight;
    s.fog = fog;
    s.fogColor = fogColor;
    s.fogStartDistance = fogStartDistance;
    s.fogEndDistance = fogEndDistance;
    s.skyTop = skyTop;
    s.skyHorizon = skyHorizon;
    s.skyBottom = skyBottom;
}

}  // namespace engine
