/*
 * Copies a list of per-layer distances into the camera on the same object. Start applies it once,
 * so later edits to the list take effect only when ApplyCulling is called again.
 */
#include "game/render_tools/CameraCullingDistanceSettings.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

using CullElement = CameraCullingDistanceSettings::Element;

GT_DEFINE_TYPE(CullElement, "CameraCullingDistanceSettings.Element") {
    t.Field("distance", &CullElement::distance);
    t.Field("layerIndex", &CullElement::layerIndex);
}

GT_DEFINE_TYPE(CameraCullingDistanceSettings, "CameraCullingDistanceSettings") {
    t.Field("elements", &CameraCullingDistanceSettings::elements);
}

void CameraCullingDistanceSettings::ApplyCulling() {
    engine::Camera* camera = GetComponent<engine::Camera>();
    if (!camera) return;
    // The engine measures layer cull distances from the camera position (spherical) already.
    std::array<float, 32> distances{};
    // A repeated layer takes its last entry: distance 50 and then 80 for layer 8 leaves 80.
    for (const Element& e : elements) {
        if (e.layerIndex < 0 || e.layerIndex > 31) {
            GT_LOG_ERROR("CameraCullingDistanceSettings '" << GetGameObject().GetName() << "': layer "
                                                           << e.layerIndex << " is outside 0..31; skipped");
            continue;
        }
        distances[e.layerIndex] = e.distance;
    }
    // The whole array is replaced, so distances that other code set on the camera are lost,
    // including those of layers not listed here.
    camera->layerCullDistances = distances;
    GT_LOG_ERROR("Set culling done!");
}
