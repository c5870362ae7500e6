/*
 * Keeps the hotspot marker on the minimap in step with the police state. Radius announcements
 * rescale the marker, LateUpdate places it from the player, hotspot and camera transforms, and a
 * looping tween pulses its alpha while the component is enabled. The radius subscription lasts
 * from Awake to OnDestroy, so it does not depend on the component being enabled.
 */
#include "game/npc/police/HotspotMinimap.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenTargets.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/npc/police/HotspotMinimapEvent.h"
#include "game/npc/police/PoliceManager.h"

GT_DEFINE_TYPE(HotspotMinimap, "HotspotMinimap") {
    t.Field("hotspotMinimapTransform", &HotspotMinimap::hotspotMinimapTransform);
    t.Field("currentDistance", &HotspotMinimap::currentDistance);
    t.Field("worldmapRatio", &HotspotMinimap::worldmapRatio);
    t.Field("fadeStartValue", &HotspotMinimap::fadeStartValue);
    t.Field("fadeEndValue", &HotspotMinimap::fadeEndValue);
    t.Field("fadeDuration", &HotspotMinimap::fadeDuration);
    t.Field("scaleDuration", &HotspotMinimap::scaleDuration);
}

void HotspotMinimap::TakeSpriteRenderer() {
    if (spriteRenderer || !hotspotMinimapTransform) return;
    spriteRenderer = engine::Ref<engine::SpriteRenderer>(
        hotspotMinimapTransform->GetGameObject().GetComponent<engine::SpriteRenderer>());
}

void HotspotMinimap::Awake() {
    HotspotMinimapEvent::OnRadiusUpdated.AddOnce(this, &HotspotMinimap::OnRadiusUpdateEventHandler);
    TakeSpriteRenderer();
}

void HotspotMinimap::OnEnable() {
    TakeSpriteRenderer();
    engine::SpriteRenderer* sr = spriteRenderer.Get();
    if (!sr) return;
    // The tween starts from the alpha it reads, so this reset makes the pulse begin at
    // fadeStartValue. With the defaults it goes from 0.2 to 0.7 in 0.5 s and back in another 0.5
    // s.
    sr->color.a = fadeStartValue;
    engine::Ref<engine::SpriteRenderer> ref(sr);
    pulse_ = engine::Tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                               [ref](float a) {
                                   if (ref) ref->color.a = a;
                               },
                               fadeEndValue, fadeDuration)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetTarget(sr);
}

void HotspotMinimap::OnDisable() {
    if (engine::SpriteRenderer* sr = spriteRenderer.Get()) engine::Tweens::Kill(sr, false);
    // The stored handle is killed as well, because the kill by target is skipped when the renderer
    // is gone.
    pulse_.Kill(false);
}

void HotspotMinimap::OnDestroy() {
    HotspotMinimapEvent::OnRadiusUpdated.Remove(this, &HotspotMinimap::OnRadiusUpdateEventHandler);
}

void HotspotMinimap::OnRadiusUpdateEventHandler(float) {
    PoliceManager* manager = PoliceManager::Instance();
    engine::Transform* marker = hotspotMinimapTransform.Get();
    if (!manager || !marker) return;
    // The manager has stored the radius it announces.
    scale_.Kill(false);
    // A radius of 0, announced when the rating is cleared, shrinks the marker to nothing.
    scale_ = engine::Scale(*marker, manager->PoliceSystemStats().HotspotRadius * worldmapRatio, scaleDuration);
}

void HotspotMinimap::LateUpdate() {
    EntityManager* entities = EntityManager::Instance();
    Character* player = entities ? entities->LocalCharacter() : nullptr;
    engine::Transform* marker = hotspotMinimapTransform.Get();
    if (!player || !marker) return;
    if (!hotspotTransform)
        if (PoliceManager* manager = PoliceManager::Instance()) hotspotTransform = manager->Hotspot;
    engine::Transform* hotspot = hotspotTransform.Get();
    if (!hotspot) return;
    const glm::vec3 p = player->GetTransform().GetPosition();
    glm::vec3 f(0);
    if (CameraManager* cameras = CameraManager::Instance())
        if (engine::Camera* cam = cameras->mainCam()) {
            f = cam->GetTransform().Forward();
            f.y = 0;
            const float len = glm::length(f);
            // A camera looking straight up or down has no horizontal heading, so the division by a
            // near-zero length is avoided.
            f = len <= 0.00001f ? glm::vec3(0) : f / len;
        }
    // The inverse heading turns the world offset into the camera's frame, which makes the marker
    // turn with the view.
    const glm::quat q = glm::inverse(engine::math::LookRotation(f, {0, 1, 0}));
    glm::vec3 v = q * (hotspot->GetPosition() - p);
    v.y = 0;
    if (!marker->GetGameObject().ActiveSelf()) marker->GetGameObject().SetActive(true);
    currentDistance = glm::distance(p, hotspot->GetPosition());
    // The minimap is flat: the offset's z becomes the marker's y, and the height difference is
    // dropped. currentDistance still includes height.
    marker->SetLocalPosition({v.x, v.z, 0});
}
