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
    idle_ = true;
    if (!rootCanvas || !rootHUDIcon || !templateHUDElement) {
        GT_CLOG_ERROR("needs rootCanvas, rootHUDIcon and templateHUDElement; the HUD marks stay idle");
        return;
    }
    if (conf.maxMinimapPoint <= 0) {
        GT_CLOG_ERROR("maxMinimapPoint is " << conf.maxMinimapPoint << "; no marks are shown");
        markPoints.clear();
    } else {
        markPoints.assign(static_cast<size_t>(conf.maxMinimapPoint), {});
    }
    typeChecks.clear();
    mapping.clear();
    for (const auto& row : conf.points) {
        if (!row.enableHUD) continue;
        typeChecks.insert(row.type);
        Element e{nullptr, row.hudShowOffScreen, row.hudScaleWithDistance, row.hudSize, row.hudDistance};
        std::shared_ptr<engine::Texture2D> tex;
        glm::vec4 rect;
        if (map_mark_view::LoadIconPixels(row.hudIcon, "MapMarkingHUD", tex, rect))
            e.sprite = engine::LoadAsset<engine::Sprite>(row.hudIcon);
        mapping[row.type] = std::move(e);
    }
    idle_ = false;
}

engine::Image* MapMarkingHUD::TakeImage() {
    for (auto& ref : pool)
        if (engine::Image* image = ref.Get(); image && !image->GetGameObject().ActiveSelf()) {
            image->GetGameObject().SetActive(true);
            return image;
        }
    engine::GameObject* copy = engine::Instantiate(templateHUDElement->GetGameObject(), &rootHUDIcon->GetTransform());
    engine::Image* image = copy ? copy->GetComponent<engine::Image>() : nullptr;
    if (!image) return nullptr;
    copy->SetActive(true);
    pool.emplace_back(image);
    return image;
}

void MapMarkingHUD::LateUpdate() {
    IMapMarking* registry = mapMarking.Get();
    if (idle_ || !registry || !rootCanvas || !rootHUDIcon || !templateHUDElement) return;
    const int32_t count = registry->GetAllMarksWithPredicate(
        markPoints, [this](const IMapMarking::MarkPoint& m) { return typeChecks.count(m.type) > 0; });
    for (auto& ref : pool)
        if (engine::Image* image = ref.Get(); image && image->GetGameObject().ActiveSelf())
            image->GetGameObject().SetActive(false);
    if (count == 0) return;
    engine::Camera* camera = referenceCamera ? referenceCamera.Get() : engine::Camera::Main();
    if (!camera) {
        if (!loggedNoCamera_) GT_CLOG_WARNING("no camera to place the HUD marks with; they stay hidden");
        loggedNoCamera_ = true;
        return;
    }
    engine::GameObject& root = rootHUDIcon->GetGameObject();
    root.SetActive(false);
    const glm::vec3 reference = referencePoint ? referencePoint->GetPosition() : glm::vec3(0);
    const glm::vec2 canvasSize(rootCanvas->Width(), rootCanvas->Height());
    for (int32_t i = 0; i < count; ++i) {
        const auto& mark = markPoints[static_cast<size_t>(i)];
        auto it = mapping.find(mark.type);
        if (it == mapping.end()) continue;
        const Element& e = it->second;
        const glm::vec2 at = map_mark_view::HudPlacement(camera->WorldToViewportPoint(mark.position), viewRectDist);
        engine::Image* image = TakeImage();
        if (!image) continue;
        image->sprite = e.sprite;
        auto* rect = image->GetGameObject().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        rect->SetAnchoredPosition(at * canvasSize);
        if (e.scaleWithDistance) {
            const float s = map_mark_view::HudIconSize(reference, mark.position, e.scale, e.distance);
            rect->SetSizeDelta({s, s});
        }
    }
    root.SetActive(true);
}
