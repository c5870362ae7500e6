/*
 * Renders the registered cameras into an off-screen texture and blits it after the component's own
 * camera has rendered. Awake prepares that output camera, OnEnable and OnDisable attach and detach
 * the blit, and Start registers the preset cameras and builds a texture. A later size request is
 * only stored; LateUpdate carries it out by building a new texture and handing it to the
 * registered cameras and the material.
 */
#include "game/render_tools/CustomRenderingFixedSize.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

GT_DEFINE_TYPE(CustomRenderingFixedSize, "CustomRenderingFixedSize") {
    t.Field("mat", &CustomRenderingFixedSize::mat);
    t.Field("defaultMinSize", &CustomRenderingFixedSize::defaultMinSize);
    t.Field("presetCameras", &CustomRenderingFixedSize::presetCameras);
}

void CustomRenderingFixedSize::Awake() {
    cameraSet.clear();
    engine::Camera* c = GetGameObject().GetComponent<engine::Camera>();
    if (c) {
        GT_LOG_ERROR("CustomRenderingFixedSize '"
                     << GetGameObject().GetName()
                     << "': its object already has a camera; using it as the output");
    } else {
        c = GetGameObject().AddComponent<engine::Camera>();
    }
    // Draws no scene layer: it only stands for the blit of the off-screen texture.
    c->clearFlags = engine::CameraClearFlags::Nothing;
    c->cullingMask = 0;
    c->orthographic = true;
    c->orthographicSize = 1;
    c->depth = 99;
    c->nearClipPlane = 0.01f;
    c->farClipPlane = 0.1f;
    // OnEnable attaches the blit through this reference, so it has to be set before that runs.
    cam = engine::Ref<engine::Camera>(c);
}

void CustomRenderingFixedSize::OnEnable() {
    // Right after the output camera, so the UI still draws over the picture.
    if (engine::Camera* c = cam.Get()) c->OnPostRender.Add(this, &CustomRenderingFixedSize::BlitAfterRender);
}

void CustomRenderingFixedSize::OnDisable() {
    if (engine::Camera* c = cam.Get()) c->OnPostRender.Remove(this, &CustomRenderingFixedSize::BlitAfterRender);
}

void CustomRenderingFixedSize::Start() {
    // If no texture has been built yet, the presets get a null target here, and InternalSetMinSize
    // below gives them the real one.
    for (const auto& preset : presetCameras) AddCustomCamera(preset.Get());
    // Setting both keeps LateUpdate from building the same texture a second time. It also
    // overwrites a size requested before Start.
    currentMinSize = targetMinSize = defaultMinSize;
    InternalSetMinSize(defaultMinSize);
}

bool CustomRenderingFixedSize::HasCamera(const engine::Camera* camera) const {
    return camera &&
           std::any_of(cameraSet.begin(), cameraSet.end(), [&](const auto& r) { return r.Get() == camera; });
}

void CustomRenderingFixedSize::AddCustomCamera(engine::Camera* camera) {
    // A camera registered twice would otherwise be counted twice.
    if (!camera || HasCamera(camera)) return;
    cameraSet.emplace_back(camera);
    camera->targetTexture = targetRenderTexture;
}

void CustomRenderingFixedSize::RemoveCustomCamera(engine::Camera* camera) {
    // A camera that is not registered is left alone, so a target texture set by other code
    // survives.
    if (!HasCamera(camera)) return;
    std::erase_if(cameraSet, [&](const auto& r) { return r.Get() == camera; });
    camera->targetTexture = nullptr;
}

void CustomRenderingFixedSize::SetTargetMinSize(int minSize) {
    targetMinSize = minSize;
}

void CustomRenderingFixedSize::LateUpdate() {
    if (targetMinSize == currentMinSize) return;
    // Stored before the attempt, so a size that InternalSetMinSize refuses is reported once and
    // not on every frame.
    currentMinSize = targetMinSize;
    InternalSetMinSize(currentMinSize);
}

// With m = 720, a 1920x1080 display gives 720 * 1920 / 1080 = 1280 by 720, and a 1080x1920 one
// gives 720 by 1280. Fractions are cut off. Both w and h must be above zero, which
// InternalSetMinSize checks first.
void CustomRenderingFixedSize::TextureSize(int m, int w, int h, int& width, int& height) {
    if (w > h) {
        width = static_cast<int>(static_cast<float>(m * w) / static_cast<float>(h));
        height = m;
    } else {
        width = m;
        height = static_cast<int>(static_cast<float>(m * h) / static_cast<float>(w));
    }
}

void CustomRenderingFixedSize::InternalSetMinSize(int minSize) {
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    // A zero display size would mean a division by zero in TextureSize. On refusal the old texture
    // and its cameras stay in use.
    if (minSize <= 0 || w <= 0 || h <= 0) {
        GT_CLOG_ERROR("cannot size the texture for short side " << minSize << " on a " << w << "x" << h
                                                                << " display; kept as it was");
        return;
    }
    int tw = 0, th = 0;
    TextureSize(minSize, w, h, tw, th);
    // Released explicitly because the cameras and the material may still share ownership of the
    // old texture until they are given the new one below.
    if (targetRenderTexture) targetRenderTexture->Release();
    targetRenderTexture = std::make_shared<engine::RenderTexture>(std::max(tw, 1), std::max(th, 1), 24);
    targetRenderTexture->name = "CustomRenderingFixedSize";
    ++rebuilds_;
    // Cameras destroyed without being removed are dropped first.
    std::erase_if(cameraSet, [](const auto& r) { return !r; });
    // Needs no null check, since the dead references have just been erased.
    for (const auto& r : cameraSet) r->targetTexture = targetRenderTexture;
    if (engine::Camera* c = cam.Get(); c && !c->IsEnabled()) c->SetEnabled(true);
    if (mat) mat->SetMainTexture(targetRenderTexture);
}

void CustomRenderingFixedSize::BlitAfterRender() {
    if (targetRenderTexture) engine::Graphics::Blit(targetRenderTexture.get(), nullptr, mat.get());
}

void CustomRenderingFixedSize::OnDestroy() {
    // A camera that has since been given another target keeps it.
    for (const auto& r : cameraSet)
        if (r && r->targetTexture == targetRenderTexture) r->targetTexture = nullptr;
    cameraSet.clear();
}
