/*
 * Draws a round minimap around a reference transform. Init checks the wired objects, creates the
 * render texture that links minimapCamera to targetMinimapImage, and builds two tables from the
 * configuration: typeChecks picks the marks to ask for, mapping says how each type looks.
 * LateUpdate then queries the registry, gives each visible mark a child of rootPool, moves the map
 * under the same reference pose and renders the camera last. Until Init has run to its end, idle_
 * keeps LateUpdate from doing anything. OnDestroy unhooks the texture and releases it.
 */
#include "game/render_tools/MapMarkingMinimapv2.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "game/render_tools/MapMarkViewMath.h"
#include "game/render_tools/MapMarkingConfiguration.h"

// Members that Init builds, such as renderTexture, mapping and markPoints, are not among the
// registered fields.
GT_DEFINE_TYPE(MapMarkingMinimapv2, "MapMarkingMinimapv2") {
    t.Field("circleRadius", &MapMarkingMinimapv2::circleRadius);
    t.Field("templateSprite", &MapMarkingMinimapv2::templateSprite);
    t.Field("rootPool", &MapMarkingMinimapv2::rootPool);
    t.Field("mapAnchor", &MapMarkingMinimapv2::mapAnchor);
    t.Field("mapRoot", &MapMarkingMinimapv2::mapRoot);
    t.Field("referenceTransform", &MapMarkingMinimapv2::referenceTransform);
    t.Field("minimapCamera", &MapMarkingMinimapv2::minimapCamera);
    t.Field("targetMinimapImage", &MapMarkingMinimapv2::targetMinimapImage);
}

struct MinimapIcon {
    std::shared_ptr<engine::render_sprite::Sprite> sprite;
};

namespace {

// The UI icon as a world sprite, one map unit per 100 pixels like any sprite renderer.
std::shared_ptr<MinimapIcon> WorldIcon(const std::string& address) {
    std::shared_ptr<engine::Texture2D> tex;
    glm::vec4 rect;
    // A null result is allowed: the mark then still takes its pool child, with no sprite on it.
    if (!map_mark_view::LoadIconPixels(address, "MapMarkingMinimapv2", tex, rect)) return nullptr;
    auto icon = std::make_shared<MinimapIcon>();
    icon->sprite = engine::render_sprite::Sprite::Create(tex);
    // Create gets only the texture, so the rect filled in by LoadIconPixels is set afterwards.
    icon->sprite->rect = rect;
    return icon;
}

}  // namespace

void MapMarkingMinimapv2::Init(IMapMarking* registry, const MapMarkingConfiguration& conf) {
    mapMarking = engine::Ref<IMapMarking>(registry);
    // Set before the checks, so that an Init that returns early leaves the component idle even if
    // an earlier one succeeded.
    idle_ = true;
    if (!minimapCamera || !rootPool || !mapAnchor || !mapRoot || !targetMinimapImage) {
        GT_CLOG_ERROR("needs minimapCamera, targetMinimapImage, rootPool, mapAnchor and mapRoot; the minimap stays idle");
        return;
    }
    // The camera is switched off because LateUpdate calls Render itself; its picture must be taken
    // after the icons have moved.
    minimapCamera->SetEnabled(false);
    renderTexture = std::make_shared<engine::RenderTexture>(kTextureSize, kTextureSize, 24);
    renderTexture->antiAliasing = kTextureSamples;
    minimapCamera->targetTexture = renderTexture;
    targetMinimapImage->texture = renderTexture;
    // The buffer's size is the upper limit on marks per frame, since the registry fills at most
    // that many entries.
    conf.SizeMarkBuffer(markPoints, *this);
    typeChecks.clear();
    mapping.clear();
    for (const auto& row : conf.points) {
        if (!row.enableMinimap) continue;
        typeChecks.insert(row.type);
        // If two enabled rows share a type, the later row replaces the earlier one.
        mapping[row.type] = {WorldIcon(row.minimapIcon),
                             row.minimapShowOnBorder};
    }
    poolQueue.clear();
    idle_ = false;
}

void MapMarkingMinimapv2::LateUpdate() {
    IMapMarking* registry = mapMarking.Get();
    if (idle_ || !registry || !rootPool || !mapAnchor || !mapRoot) return;
    // Only the first count entries of markPoints belong to this frame; the ones after them may be
    // left from earlier frames.
    const int32_t count = registry->GetAllMarksWithPredicate(
        markPoints, [this](const IMapMarking::MarkPoint& m) { return typeChecks.count(m.type) > 0; });
    // The pool is rootPool's children in order: the k-th icon takes the k-th child, as queueing
    // them all and taking from the front would, without a queue of handles every frame.
    size_t used = 0;
    engine::Transform* reference = referenceTransform.Get();
    // Without a reference the map is centred on the world origin.
    const glm::vec3 p = reference ? reference->GetPosition() : glm::vec3(0);
    const glm::vec3 f = map_mark_view::FlatHeading(reference);
    const glm::quat turn = map_mark_view::InverseLook(f);
    for (int32_t i = 0; i < count; ++i) {
        const auto& mark = markPoints[static_cast<size_t>(i)];
        auto it = mapping.find(mark.type);
        // Init fills typeChecks and mapping from the same rows, so a mark passing the predicate
        // normally has an entry here.
        if (it == mapping.end()) continue;
        glm::vec2 local = map_mark_view::RotatedOffset(mark.position, p, turn);
        // Marks rejected here are skipped before a child is taken, so the used children stay a
        // gapless run from index 0.
        if (!map_mark_view::ClampToCircle(local, circleRadius, it->second.showOnBorder)) continue;
        engine::GameObject* icon = nullptr;
        if (used < rootPool->ChildCount()) {
            icon = &rootPool->GetChild(used)->GetGameObject();
        } else if (!templateFailed_) {
            // The pool grows only when the existing children run out, and children are hidden
            // rather than destroyed, so later frames reuse them.
            icon = engine::Instantiate(templateSprite, rootPool.Get());
            // A template that does not load is not tried again every frame for every mark.
            if (!icon) GT_CLOG_ERROR("templateSprite '" << templateSprite.address << "' gives no icon");
            templateFailed_ = !icon;
        }
        // No icon means the pool is used up and the template gave nothing, so the remaining marks
        // could not get one either.
        if (!icon) break;
        if (sprites_.size() <= used) sprites_.resize(used + 1);
        engine::SpriteRenderer* sr = sprites_[used].Get();
        // The cached renderer is looked up again if it is gone or if another object now sits at
        // this index, for example after a child was removed or reordered.
        if (!sr || &sr->GetGameObject() != icon) {
            sr = icon->GetComponent<engine::SpriteRenderer>();
            sprites_[used] = sr;
        }
        ++used;
        if (!icon->ActiveSelf()) icon->SetActive(true);
        if (sr) sr->sprite = it->second.icon ? it->second.icon->sprite : nullptr;
        icon->GetTransform().SetLocalPosition({local.x, local.y, 0});
    }
    // World x and z become map x and y. A reference at (10, 5, 20) puts the anchor at (-10, -20,
    // 0), so the map slides opposite to the movement and height is ignored.
    mapAnchor->SetLocalPosition({-p.x, -p.z, 0});
    mapRoot->SetLocalRotation(engine::math::AngleAxis(map_mark_view::YawDegrees(f), {0, 0, 1}));
    // Hides what earlier, busier frames left on: with 5 children and 3 marks shown, children 3 and
    // 4 are switched off.
    for (size_t k = used; k < rootPool->ChildCount(); ++k)
        if (engine::GameObject& go = rootPool->GetChild(k)->GetGameObject(); go.ActiveSelf()) go.SetActive(false);
    poolQueue.clear();
    // Rendering comes last so that the texture shows this frame's icons and map pose.
    if (engine::Camera* cam = minimapCamera.Get()) {
        cam->Render();
        ++renders_;
    }
}

void MapMarkingMinimapv2::OnDestroy() {
    // The camera and the image are cleared only if they still hold this texture; one assigned by
    // someone else in the meantime is left alone. Both let go before Release is called.
    if (engine::Camera* cam = minimapCamera.Get(); cam && cam->targetTexture == renderTexture)
        cam->targetTexture.reset();
    if (engine::RawImage* image = targetMinimapImage.Get(); image && image->texture == renderTexture)
        image->texture.reset();
    if (renderTexture) renderTexture->Release();
    renderTexture.reset();
}
