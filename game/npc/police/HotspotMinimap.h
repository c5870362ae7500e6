#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

// The police search area on the minimap: a pulsing disc placed where the hotspot lies relative
// to the player and the camera heading, scaled to the hotspot radius.
class HotspotMinimap : public engine::Component {
    GT_TYPE(HotspotMinimap, engine::Component)
public:
    engine::Ref<engine::Transform> hotspotMinimapTransform;
    float currentDistance = 10;
    float worldmapRatio = 1;
    float fadeStartValue = 0.2f;
    float fadeEndValue = 0.7f;
    float fadeDuration = 0.5f;
    float scaleDuration = 0.5f;
    engine::Ref<engine::Transform> hotspotTransform;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;

    void OnRadiusUpdateEventHandler(float radius);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void TakeSpriteRenderer();
    engine::Tween pulse_;
    engine::Tween scale_;
};
