/*
 * Collects full-screen quads at frame end and draws them over what the screen target already
 * shows. OnFrameEnd empties the queue, raises the event so that listeners can call DrawFullScreen,
 * then opens one view and draws the quads in queue order, reusing one mesh, material and property
 * block. A quad queued outside the event is dropped by the next clear.
 */
#include "engine/render/OverlayPass.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

OverlayPass::OverlayPass()
    : mesh_(std::make_shared<Mesh>()),
      material_(std::make_shared<Material>(Shader::Get(ShaderKind::Sprite))),
      block_(std::make_unique<MaterialPropertyBlock>()) {
    mesh_->name = "Overlay";
}

OverlayPass::~OverlayPass() = default;

OverlayPass* OverlayPass::Ensure() {
    World* w = World::Current();
    if (!w) return nullptr;
    if (auto* p = w->GetSystem<OverlayPass>()) return p;
    return w->AddSystem(std::make_unique<OverlayPass>());
}

void OverlayPass::DrawFullScreen(std::shared_ptr<Texture> texture, const Color& tint) {
    queued_.push_back({std::move(texture), tint});
}

void OverlayPass::OnFrameEnd() {
    queued_.clear();
    drawing.Raise();
    // Counted before the backend check, so the number holds even when nothing can be drawn.
    lastQuads_ = static_cast<int>(queued_.size());
    RenderBackend* backend = detail::ActiveBackend();
    if (!backend || queued_.empty()) return;

    const float sw = static_cast<float>(std::max(Screen::Width(), 1));
    const float sh = static_cast<float>(std::max(Screen::Height(), 1));
    int tw = 0, th = 0;
    RenderSystem::ScreenTargetSize(tw, th);
    ViewState view;
    // Quads are laid out in screen units from the bottom left, while the view has the target's
    // pixel size; this projection maps one to the other, so they fill the target even when the
    // sizes differ.
    view.projection = glm::ortho(0.0f, sw, 0.0f, sh, -1.0f, 1.0f);
    view.width = tw;
    view.height = th;
    view.clearFlags = CameraClearFlags::Depth;
    view.ambient = Color::White();
    backend->BeginView(view);

    const InstanceData instance;
    for (const Quad& q : queued_) {
        const glm::vec4 c(q.tint.r, q.tint.g, q.tint.b, q.tint.a);
        mesh_->Clear();
        mesh_->SetVertices({{0, 0, 0}, {sw, 0, 0}, {sw, sh, 0}, {0, sh, 0}});
        mesh_->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // The tint travels in the vertex colours; the instance colour stays white.
        mesh_->SetColors({c, c, c, c});
        mesh_->SetTriangles({0, 1, 2, 0, 2, 3});
        block_->Clear();
        block_->SetTexture(ShaderIds::MainTex, q.texture ? q.texture : Texture2D::White());
        backend->Draw(*mesh_, 0, *material_, block_.get(), &instance, 1);
    }
}

}  // namespace engine
