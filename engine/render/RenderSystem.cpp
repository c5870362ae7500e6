/*
 * Turns cameras and active renderers into backend draw calls. OnRender opens the backend frame and
 * runs RenderCamera for each camera, which fills a ViewState, culls renderers into items_ and
 * passes that list to DrawItems to be sorted, merged and drawn. Counters gather in current_ and
 * are copied to last_ once the frame ends. Two file-level pointers name the system and backend in
 * use; the constructor, destructor and SetBackend keep them in step, so static callers such as
 * Graphics::Blit need no RenderSystem at hand.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
RenderSystem* g_current = nullptr;
RenderBackend* g_backend = nullptr;

// Instance data carries just a matrix and a tint, so an item with bones, or with a block that
// overrides more than the colour, cannot share an instanced draw.
bool Instanceable(const RenderItem& it) {
    return !it.bones && it.material->enableInstancing && (!it.block || it.block->OnlyColor());
}

// The blocks may differ between a and b: they hold colour at most, and TintOf passes that colour
// per instance.
bool SameBatch(const RenderItem& a, const RenderItem& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.material == b.material && Instanceable(a) &&
           Instanceable(b);
}

// Compares by value when the pointers differ, so two renderers with equal blocks match; a null
// block matches only another null.
bool SameBlock(const MaterialPropertyBlock* a, const MaterialPropertyBlock* b) {
    return a == b || (a && b && *a == *b);
}

// b's sub-mesh follows a's in the index list and draws with the same state and matrix, so the
// two can go in one draw (the visible copies of a static batch).
bool Contiguous(const RenderItem& a, int aLast, const RenderItem& b) {
    // aLast is the last sub-mesh already in the run, which moves on as the run grows, while a
    // stays the run's first item.
    if (a.bones || b.bones || a.mesh != b.mesh || a.material != b.material || b.subMesh != aLast + 1 ||
        !SameBlock(a.block, b.block) || a.model != b.model)
        return false;
    const auto& subs = a.mesh->SubMeshes();
    if (aLast < 0 || b.subMesh >= static_cast<int>(subs.size())) return false;
    // A range that starts at index 0 with 36 indices joins one starting at 36. With a gap, a
    // single draw would also cover the indices in between.
    return subs[aLast].indexStart + subs[aLast].indexCount == subs[b.subMesh].indexStart;
}

// The block's colour wins over the material's, the same way for instanced and single draws.
glm::vec4 TintOf(const RenderItem& it) {
    glm::vec4 c;
    if (it.block && it.block->Properties().GetVector(ShaderIds::Color, c)) return c;
    return it.material->GetVector(ShaderIds::Color);
}

// A sun that is set but inactive falls through to the search. The strict comparison keeps the
// first of equally bright lights, and the result is null when no directional light is active.
Light* FindSun() {
    RenderSettings& rs = RenderSettings::Get();
    if (rs.sun && rs.sun->IsActiveAndEnabled()) return rs.sun;
    Light* best = nullptr;
    for (Light* l : Light::ActiveLights())
        if (l->type == LightType::Directional && l->IsActiveAndEnabled() &&
            (!best || l->intensity > best->intensity))
            best = l;
    return best;
}
}  // namespace

RenderBackend* detail::ActiveBackend() {
    return g_backend;
}
void detail::SetActiveBackend(RenderBackend* backend) {
    g_backend = backend;
}

// The newest system becomes the current one. A null argument is replaced here and in SetBackend,
// because the other methods use backend_ without a check.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = CreateNullBackend();
    g_current = this;
    g_backend = backend_.get();
}

// Each pointer is cleared only if it still refers to this system, so destroying an older system
// does not unhook a newer one. The backend itself goes after this body, when the members are
// destroyed.
RenderSystem::~RenderSystem() {
    if (g_current == this) g_current = nullptr;
    if (g_backend == backend_.get()) g_backend = nullptr;
}

RenderSystem* RenderSystem::Current() {
    return g_current;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    if (!backend) backend = CreateNullBackend();
    // The old backend frees its GPU objects while its context is still current.
    if (g_backend == backend_.get()) g_backend = nullptr;
    // This assignment destroys the old backend, by which time g_backend no longer points at it.
    backend_ = std::move(backend);
    // A system that is not current swaps its own backend without touching the one others see.
    if (g_current == this) g_backend = backend_.get();
}

// The fixed size applies only when both sides are above zero, so 1920x0 still follows the window.
void RenderSystem::SetFixedResolution(int width, int height) {
    fixedWidth_ = std::max(width, 0);
    fixedHeight_ = std::max(height, 0);
}

void RenderSystem::ScreenTargetSize(int& width, int& height) {
    if (g_current && g_current->fixedWidth_ > 0 && g_current->fixedHeight_ > 0) {
        width = g_current->fixedWidth_;
        height = g_current->fixedHeight_;
        return;
    }
    // A 1280x720 window at scale 0.75 gives 960x540. The floor of 1 keeps a minimised window or
    // tiny scale from giving an empty target.
    const float s = QualitySettings::RenderScale();
    width = std::max(1, static_cast<int>(std::lround(Screen::Width() * s)));
    height = std::max(1, static_cast<int>(std::lround(Screen::Height() * s)));
}

void RenderSystem::OnRender() {
    int w, h;
    ScreenTargetSize(w, h);
    current_ = {};
    backend_->BeginFrame(w, h);
    inFrame_ = true;
    for (Camera* cam : Camera::AllCameras()) {
        // Rendering may end the camera's life, so the handle is tested again before the event is
        // raised.
        const Ref<Camera> alive(cam);
        RenderCamera(*cam);
        if (alive) cam->OnPostRender.Raise();
    }
    inFrame_ = false;
    // Set after the cameras are done, so during a frame LastRenderedFrame still gives the previous
    // one. Without a world it counts up by itself from -1.
    lastFrame_ = World::Current() ? World::Current()->FrameIndex() : lastFrame_ + 1;
    last_ = current_;
}

// Can also be called outside OnRender. What such a call adds to current_ is dropped when the next
// OnRender resets it, so it never shows in LastFrameStats.
void RenderSystem::RenderCamera(Camera& camera) {
    // Within OnRender the frame is already begun, and lastFrame_ stays at -1 until the first
    // OnRender finishes.
    if (!inFrame_ && lastFrame_ < 0) {
        // A manual render before the first frame still needs a screen target.
        int w, h;
        ScreenTargetSize(w, h);
        backend_->BeginFrame(w, h);
    }
    ++current_.cameras;
    const Transform& ct = camera.GetTransform();
    RenderSettings& settings = RenderSettings::Get();

    ViewState view;
    view.view = camera.WorldToCameraMatrix();
    view.projection = camera.ProjectionMatrix();
    view.cameraPosition = ct.GetPosition();
    // The texture must exist before its size is read below and before the backend gets it as a
    // target.
    if (camera.targetTexture && !camera.targetTexture->IsCreated()) camera.targetTexture->Create();
    view.target = camera.targetTexture.get();
    int tw, th;
    if (view.target) {
        tw = view.target->Width();
        th = view.target->Height();
    } else {
        ScreenTargetSize(tw, th);
    }
    // The camera's rect is in fractions of the target: x = 0.5 on a 1280 pixel wide target starts
    // the view at pixel 640.
    view.x = static_cast<int>(std::lround(camera.rect.x * tw));
    view.y = static_cast<int>(std::lround(camera.rect.y * th));
    view.width = camera.PixelWidth();
    view.height = camera.PixelHeight();
    view.clearFlags = camera.clearFlags;
    view.background = camera.backgroundColor;
    view.ambient = settings.ambientLight;
    view.fog = settings.fog;
    view.fogColor = settings.fogColor;
    view.fogStart = settings.fogStartDistance;
    view.fogEnd = settings.fogEndDistance;
    view.skyTop = settings.skyTop;
    view.skyHorizon = settings.skyHorizon;
    view.skyBottom = settings.skyBottom;
    // Without a sun the view keeps ViewState's default light. Intensity is already multiplied into
    // the colour, as it is for the point lights below.
    if (Light* sun = FindSun()) {
        view.lightDirection = sun->GetTransform().Forward();
        view.lightColor = glm::vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    }
    // The lit shaders take four point lights at most, so a higher quality setting has no effect.
    // With a count of 2 and five active lights, the two nearest the camera stay; a negative count
    // leaves none.
    const int maxPoints = std::min(QualitySettings::PixelLightCount(), 4);
    for (Light* l : Light::ActiveLights()) {
        if (l->type != LightType::Point || !l->IsActiveAndEnabled()) continue;
        view.pointLights.push_back({l->GetTransform().GetPosition(), l->range,
                                    glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity});
    }
    std::sort(view.pointLights.begin(), view.pointLights.end(),
              [&](const PointLightData& a, const PointLightData& b) {
                  return glm::distance(a.position, view.cameraPosition) <
                         glm::distance(b.position, view.cameraPosition);
              });
    if (static_cast<int>(view.pointLights.size()) > maxPoints)
        view.pointLights.resize(std::max(maxPoints, 0));
    backend_->BeginView(view);

    const Frustum frustum(view.projection * view.view);
    const int64_t frame = World::Current() ? World::Current()->FrameIndex() : 0;
    items_.clear();
    for (Renderer* r : Renderer::ActiveRenderers()) {
        if (!r->IsActiveAndEnabled()) continue;
        const int layer = r->GetGameObject().GetLayer();
        // The range test must come first, as the layer is used both as a shift and as an index
        // into layerCullDistances. A culling mask of 8 (bit 3) shows only layer 3.
        if (layer < 0 || layer > 31 || !((camera.cullingMask >> layer) & 1u)) continue;
        Bounds b;
        // Renderers without bounds, like those on hidden layers, count as neither visible nor
        // culled.
        if (!r->GetWorldBounds(b)) continue;
        const float limit =
            camera.layerCullDistances[layer] > 0 ? camera.layerCullDistances[layer] : camera.farClipPlane;
        // Measures to the near side of a sphere around the box: a centre 120 away with an extents
        // length of 30 gives 90, which passes a limit of 100.
        if (glm::distance(b.center, view.cameraPosition) - glm::length(b.extents) > limit ||
            !frustum.Intersects(b)) {
            ++current_.culledRenderers;
            continue;
        }
        ++current_.visibleRenderers;
        // Stamps the frame number that Renderer::IsVisible later compares with LastRenderedFrame.
        r->MarkVisible(frame);
        r->CollectDraws(camera, items_);
    }
    DrawItems(items_, view.cameraPosition);
}

void RenderSystem::DrawItems(std::vector<RenderItem>& items, const glm::vec3& cameraPosition) {
    // Column 3 of the matrix is its translation, so sorting uses the object's origin and not the
    // centre of its bounds.
    for (auto& it : items) it.distance = glm::distance(glm::vec3(it.model[3]), cameraPosition);
    // Queues below 2500 group by material, mesh and sub-mesh, which puts mergeable items side by
    // side, nearest first among equals. From 2500 up, sortingOrder and then distance come first:
    // items at 10 and 40 draw 40 first. Comparing addresses only groups equal pointers; the order
    // between groups has no meaning. Items need a material, and a renderer too from 2500 up.
    std::sort(items.begin(), items.end(), [](const RenderItem& a, const RenderItem& b) {
        const int qa = a.material->RenderQueue(), qb = b.material->RenderQueue();
        if (qa != qb) return qa < qb;
        if (qa >= 2500) {
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            if (a.distance != b.distance) return a.distance > b.distance;
        }
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.distance < b.distance;
    });
    // Each pass draws the run [i, j). Only neighbours in the sorted list are merged, so merging
    // never breaks the back-to-front order.
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        if (instancingEnabled && Instanceable(items[i]))
            while (j < items.size() && SameBatch(items[i], items[j])) ++j;
        const RenderItem& first = items[i];
        // Instanceable rejects bones, so j is still i + 1 here and a skinned item is drawn alone.
        if (first.bones) {
            backend_->DrawSkinned(*first.mesh, first.subMesh, *first.material, first.block,
                                  InstanceData{first.model, TintOf(first)}, first.bones, first.boneCount);
            ++current_.drawCalls;
            ++current_.instances;
            const auto& subs = first.mesh->SubMeshes();
            if (first.subMesh >= 0 && first.subMesh < static_cast<int>(subs.size()))
                current_.triangles += subs[first.subMesh].indexCount / 3;
            i = j;
            continue;
        }
        int subMeshes = 1;
        // Tried only when instancing found no partner. Sub-meshes 3, 4 and 5 of one mesh become
        // one draw starting at 3 with a count of 3.
        if (j == i + 1 && staticBatchMerging)
            while (j < items.size() && Contiguous(first, first.subMesh + subMeshes - 1, items[j]))
                ++j, ++subMeshes;
        instances_.clear();
        // A merged run shares one matrix, material and block, so the first item's instance data
        // serves for all of it.
        const size_t instanceEnd = subMeshes > 1 ? i + 1 : j;
        for (size_t k = i; k < instanceEnd; ++k) instances_.push_back({items[k].model, TintOf(items[k])});
        backend_->DrawSubMeshes(*first.mesh, first.subMesh, subMeshes, *first.material, first.block,
                                instances_.data(), static_cast<int>(instances_.size()));
        ++current_.drawCalls;
        current_.instances += subMeshes > 1 ? subMeshes : static_cast<int>(instances_.size());
        const auto& subs = first.mesh->SubMeshes();
        // Counts each range once per instance: 36 indices are 12 triangles, and 10 instances make
        // 120. Sub-mesh numbers outside the mesh add nothing.
        for (int s = first.subMesh;
             s < first.subMesh + subMeshes && s >= 0 && s < static_cast<int>(subs.size()); ++s)
            current_.triangles += static_cast<int64_t>(subs[s].indexCount / 3) * instances_.size();
        i = j;
    }
}

bool RenderSystem::ReadScreen(Texture2D& out) {
    int w = 0, h = 0;
    std::vector<Color32> px;
    // The null target means the screen. On failure out is left as it was.
    if (!backend_->ReadPixels(nullptr, w, h, px)) return false;
    out.Reinitialize(w, h);
    out.SetPixels32(px);
    out.Apply();
    return true;
}

// The error text is written only when false is returned.
bool RenderSystem::SaveScreenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    std::vector<Color32> px;
    if (!backend_->ReadPixels(nullptr, w, h, px)) {
        error = "the " + backend_->Describe() + " backend cannot read the screen back";
        return false;
    }
    if (!WritePngFile(path, w, h, px)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

void RenderSystem::Present(int windowWidth, int windowHeight) {
    backend_->Present(windowWidth, windowHeight);
}

RenderSystem* InstallRender(World& world, std::unique_ptr<RenderBackend> backend) {
    // The world takes ownership; the returned pointer is just for access.
    return world.AddSystem(std::make_unique<RenderSystem>(std::move(backend)));
}

// Does nothing while no backend is active. A destination that has not been created yet is created
// first.
void Graphics::Blit(const Texture* src, RenderTexture* dst, const Material* material) {
    if (RenderBackend* b = detail::ActiveBackend()) {
        if (dst && !dst->IsCreated()) dst->Create();
        b->Blit(src, dst, material);
    }
}

}  // namespace engine
