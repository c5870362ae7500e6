/*
 * Draws marks as icons on a round canvas map that turns with a reference transform. Init builds
 * the lookup from mark type to icon and border rule. Each LateUpdate turns the marks' offsets into
 * the reference's heading, scales and clamps them, and gives the survivors pooled images. It then
 * shifts and turns the map picture by the same position and heading, so icons and picture must be
 * updated together.
 */
#include "game/render_tools/MapMarkingMinimap.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/render_tools/MapMarkViewMath.h"
#include "game/render_tools/MapMarkingConfiguration.h"

GT_DEFINE_TYPE(MapMarkingMinimap, "MapMarkingMinimap") {
    t.Field("rootCanvas", &MapMarkingMinimap::rootCanvas);
    t.Field("rootCanvasRender", &MapMarkingMinimap::rootCanvasRender);
    t.Field("iconRoot", &MapMarkingMinimap::iconRoot);
    t.Field("templateImage", &MapMarkingMinimap::templateImage);
    t.Field("mapRoot", &MapMarkingMinimap::mapRoot);
    t.Field("mapAnchor", &MapMarkingMinimap::mapAnchor);
    t.Field("referenceTransform", &MapMarkingMinimap::referenceTransform);
    t.Field("zoomAmount", &MapMarkingMinimap::zoomAmount);
    t.Field("circleRadius", &MapMarkingMinimap::circleRadius);
}

namespace {
// Interface objects keep their place in anchoredPosition, which the layout re-applies.
void PlaceOnMap(engine::Transform& t, glm::vec2 at) {
    if (auto* rect = t.GetGameObject().GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(at);
    else
        t.SetLocalPosition({at.x, at.y, 0});
}
}  // namespace

void MapMarkingMinimap::Init(IMapMarking* registry, const MapMarkingConfiguration& conf) {
    mapMarking = engine::Ref<IMapMarking>(registry);
    // Stays true if a reference is missing, which keeps LateUpdate from running on a partly filled
    // setup.
    idle_ = true;
    if (!rootCanvasRender || !iconRoot || !templateImage || !mapRoot || !mapAnchor) {
        GT_CLOG_ERROR("needs rootCanvasRender, iconRoot, templateImage, mapRoot and mapAnchor; the minimap stays idle");
        return;
    }
    // The configured radius replaces whatever the circleRadius field held before.
    circleRadius = static_cast<float>(conf.minimapUIRadius);
    conf.SizeMarkBuffer(markPoints, *this);
    typeChecks.clear();
    mapping.clear();
    for (const auto& row : conf.points) {
        if (!row.enableMinimap) continue;
        typeChecks.insert(row.type);
        Element e{nullptr, row.minimapShowOnBorder};
        std::shared_ptr<engine::Texture2D> tex;
        glm::vec4 rect;
        // On a miss the icon stays null, but the type remains mapped and its marks still take
        // images.
        if (map_mark_view::LoadIconPixels(row.minimapIcon, "MapMarkingMinimap", tex, rect))
            e.icon = engine::LoadAsset<engine::Sprite>(row.minimapIcon);
        mapping[row.type] = std::move(e);
    }
    idle_ = false;
}

void MapMarkingMinimap::LateUpdate() {
    IMapMarking* registry = mapMarking.Get();
    if (idle_ || !registry || !rootCanvasRender || !iconRoot || !templateImage || !mapRoot || !mapAnchor) return;
    // The canvas is off while icons and map move and is switched on again by the last line. Any
    // return added in between must switch it on as well, or the minimap disappears.
    rootCanvasRender->SetEnabled(false);
    // Marks without a minimap row are filtered out here, so they take no room in the buffer.
    const int32_t count = registry->GetAllMarksWithPredicate(
        markPoints, [this](const IMapMarking::MarkPoint& m) { return typeChecks.count(m.type) > 0; });
    used_ = 0;

    engine::Transform* reference = referenceTransform.Get();
    // Without a reference the map is centred on the world origin and faces world forward.
    const glm::vec3 p = reference ? reference->GetPosition() : glm::vec3(0);
    // The heading's pitch is dropped: a tilted camera would squash the icons against the map,
    // which only turns about its centre.
    const glm::vec3 f = map_mark_view::FlatHeading(reference);
    // Worked out once, since every mark in the frame is turned by the same heading.
    const glm::quat turn = map_mark_view::InverseLook(f);
    for (int32_t i = 0; i < count; ++i) {
        const auto& mark = markPoints[static_cast<size_t>(i)];
        auto it = mapping.find(mark.type);
        if (it == mapping.end()) continue;
        // Zoom comes before the clamp, so the radius is in canvas units: 100 ahead at zoom 2 is
        // 200, which a radius of 128 pulls back to 128 or drops, depending on the row's border
        // rule.
        glm::vec2 local = map_mark_view::RotatedOffset(mark.position, p, turn) * zoomAmount;
        // Tested before an image is taken, so dropped marks use none of the pool.
        if (!map_mark_view::ClampToCircle(local, circleRadius, it->second.showOnBorder)) continue;
        engine::RectTransform* rect = nullptr;
        engine::Image* image =
            map_mark_view::TakePooledImage(imagePool, rects_, used_, *templateImage, *iconRoot, rect);
        // Ends the loop but not the method, so the hiding, the map placement and the canvas switch
        // below still happen.
        if (!image) break;
        // Pool entries are not tied to a type, so the icon is set again each frame.
        image->sprite = it->second.icon;
        if (rect)
            rect->SetAnchoredPosition(local);
        else
            image->GetTransform().SetLocalPosition({local.x, local.y, 0});
    }
    // Hides the images left over from a frame that had more marks in view.
    map_mark_view::HidePooledImages(imagePool, used_);
    // The map moves opposite to the reference: at x 10, z 20 the anchor goes to (-10, -20). World
    // z becomes the map's vertical axis.
    PlaceOnMap(*mapAnchor, {-p.x, -p.z});
    // Facing +x gives a yaw of 90, and a quarter turn about z brings the map's +x side to the top,
    // matching icons whose y points ahead.
    mapRoot->SetLocalRotation(engine::math::AngleAxis(map_mark_view::YawDegrees(f), {0, 0, 1}));
    rootCanvasRender->SetEnabled(true);
}
