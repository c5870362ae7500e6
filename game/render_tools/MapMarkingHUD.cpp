/*
 * Places an icon on the screen for each mark whose type is enabled for the HUD. Init builds the
 * lookup from type to icon and scaling rules. LateUpdate reads the marks, projects them through
 * the camera, keeps them inside the margin and gives each a pooled image. The images are taken in
 * order through a counter that restarts each frame, and those past the counter are hidden.
 */
#include "game/render_tools/MapMarkingHUD.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/render_tools/MapMarkViewMath.h"
#include "game/render_tools/MapMarkingConfiguration.h"

GT_DEFINE_TYPE(MapMarkingHUD, "MapMarkingHUD") {
    t.Field("rootCanvas", &MapMarkingHUD::rootCanvas);
    t.Field("rootHUDIcon", &MapMarkingHUD::rootHUDIcon);
    t.Field("templateHUDElement", &MapMarkingHUD::templateHUDElement);
    t.Field("referencePoint", &MapMarkingHUD::referencePoint);
    t.Field("referenceCamera", &MapMarkingHUD::referenceCamera);
    t.Field("viewRectDist", &MapMarkingHUD::viewRectDist);
}

void MapMarkingHUD::Init(IMapMarking* registry, const MapMarkingConfiguration& conf) {
    mapMarking = engine::Ref<IMapMarking>(registry);
    // Cleared only at the end, so missing references leave the whole view idle rather than half
    // set up.
    idle_ = true;
    if (!rootCanvas || !rootHUDIcon || !templateHUDElement) {
        GT_CLOG_ERROR("needs rootCanvas, rootHUDIcon and templateHUDElement; the HUD marks stay idle");
        return;
    }
    conf.SizeMarkBuffer(markPoints, *this);
    typeChecks.clear();
    mapping.clear();
    for (const auto& row : conf.points) {
        if (!row.enableHUD) continue;
        // Added whether or not the icon loads, so a type with a missing icon still takes its place
        // with a null sprite.
        typeChecks.insert(row.type);
        Element e{nullptr, row.hudShowOffScreen, row.hudScaleWithDistance, row.hudSize, row.hudDistance};
        std::shared_ptr<engine::Texture2D> tex;
        glm::vec4 rect;
        // Only the result matters here: it logs a miss and guards the load below, while the
        // texture and rect are dropped.
        if (map_mark_view::LoadIconPixels(row.hudIcon, "MapMarkingHUD", tex, rect))
            e.sprite = engine::LoadAsset<engine::Sprite>(row.hudIcon);
        mapping[row.type] = std::move(e);
    }
    idle_ = false;
}

void MapMarkingHUD::LateUpdate() {
    IMapMarking* registry = mapMarking.Get();
    if (idle_ || !registry || !rootCanvas || !rootHUDIcon || !templateHUDElement) return;
    // The predicate keeps types without a HUD row from filling the buffer.
    const int32_t count = registry->GetAllMarksWithPredicate(
        markPoints, [this](const IMapMarking::MarkPoint& m) { return typeChecks.count(m.type) > 0; });
    used_ = 0;
    // An assigned camera wins; the main camera is looked up afresh each frame, so a change of main
    // camera is followed.
    engine::Camera* camera = referenceCamera ? referenceCamera.Get() : engine::Camera::Main();
    if (count == 0 || !camera) {
        // The counter is still 0 here, so every pooled image is hidden and no icon stays at an old
        // position.
        map_mark_view::HidePooledImages(pool, used_);
        if (count > 0 && !loggedNoCamera_) GT_CLOG_WARNING("no camera to place the HUD marks with; they stay hidden");
        // Set only when there were marks to place, so an empty frame does not use up the single
        // warning.
        loggedNoCamera_ = loggedNoCamera_ || count > 0;
        return;
    }
    engine::GameObject& root = rootHUDIcon->GetGameObject();
    // The icon root is off while its children change and comes back on at the end. A return added
    // in between would leave all icons hidden.
    root.SetActive(false);
    // Serves only the distance scaling; without a reference point, distances are measured from the
    // world origin.
    const glm::vec3 reference = referencePoint ? referencePoint->GetPosition() : glm::vec3(0);
    const glm::vec2 canvasSize(rootCanvas->Width(), rootCanvas->Height());
    // Fetched once, since all marks in the frame share the same camera.
    const glm::mat4 view = camera->WorldToCameraMatrix(), projection = camera->ProjectionMatrix();
    for (int32_t i = 0; i < count; ++i) {
        const auto& mark = markPoints[static_cast<size_t>(i)];
        auto it = mapping.find(mark.type);
        if (it == mapping.end()) continue;
        const Element& e = it->second;
        const glm::vec2 at = map_mark_view::HudPlacement(
            engine::Camera::WorldToViewportPoint(view, projection, mark.position), viewRectDist);
        engine::RectTransform* rect = nullptr;
        engine::Image* image = map_mark_view::TakePooledImage(pool, rects_, used_, *templateHUDElement,
                                                                rootHUDIcon->GetTransform(), rect);
        if (!image) continue;
        // Set every time, because the same pooled image may have shown another type in the last
        // frame.
        image->sprite = e.sprite;
        if (!rect) continue;
        // Both set before one placement: each setter would walk the parents' rects again.
        rect->anchoredPosition = at * canvasSize;
        // Without scaling the size is left alone, so hudSize has no effect for that row.
        if (e.scaleWithDistance) {
            const float s = map_mark_view::HudIconSize(reference, mark.position, e.scale, e.distance);
            rect->sizeDelta = {s, s};
        }
        rect->SyncTransform();
    }
    map_mark_view::HidePooledImages(pool, used_);
    root.SetActive(true);
}
