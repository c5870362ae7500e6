/*
 * Draws the user interface as one mesh per frame, built on the CPU in screen pixels. Draw walks
 * the entries the canvas update left behind, moves each graphic's triangles to screen space, clips
 * them and appends them to shared vertex arrays, while index lists are kept per run of equal
 * texture and material. Each run becomes a sub-mesh and a draw call. OnRender draws once the
 * render system has finished the frame, and OnFrameEnd covers the frames it left out; drawnFrame_
 * keeps the two from drawing twice.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
CanvasSystem* g_current = nullptr;

struct ClipVertex {
    glm::vec2 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color - a.color) * t};
}

// Sutherland-Hodgman against one axis-aligned edge.
void ClipEdge(std::vector<ClipVertex>& poly, int axis, float limit, bool keepBelow) {
    if (poly.empty()) return;
    std::vector<ClipVertex> out;
    auto inside = [&](const ClipVertex& v) {
        return keepBelow ? v.pos[axis] <= limit : v.pos[axis] >= limit;
    };
    for (size_t i = 0; i < poly.size(); ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % poly.size()];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        // The side from a to b crosses the limit, so the two differ on this axis and the divisor
        // is not zero. With a at 2, b at 10 and limit 4, t is 0.25, and uv and colour are cut at
        // the same point.
        if (ia != ib) out.push_back(Mix(a, b, (limit - a.pos[axis]) / (b.pos[axis] - a.pos[axis])));
    }
    poly.swap(out);
}

struct Batch {
    std::shared_ptr<Texture> texture;
    const Material* material = nullptr;
    std::vector<uint32_t> indices;
};
}  // namespace

CanvasSystem::CanvasSystem() : mesh_(std::make_shared<Mesh>()) {
    mesh_->name = "UI";
    defaultMaterial_ = Graphic::DefaultUIMaterial();
    g_current = this;
}

CanvasSystem::~CanvasSystem() {
    if (g_current == this) g_current = nullptr;
}

CanvasSystem* CanvasSystem::Current() {
    return g_current;
}

void CanvasSystem::OnAfterLateUpdate() {
    Canvas::ForceUpdateCanvases();
}

void CanvasSystem::OnRender() {
    // Drawn after the cameras: when the render system runs later in the phase, wait for the end.
    RenderSystem* rs = RenderSystem::Current();
    const int64_t frame = World::Current() ? World::Current()->FrameIndex() : 0;
    if (rs && rs->LastRenderedFrame() != frame) return;
    Draw();
    drawnFrame_ = frame;
}

void CanvasSystem::OnFrameEnd() {
    const int64_t frame = World::Current() ? World::Current()->FrameIndex() : 0;
    if (drawnFrame_ != frame) {
        Draw();
        drawnFrame_ = frame;
    }
}

void CanvasSystem::Draw() {
    // Reset before the early returns, so a frame that draws nothing reports zeros.
    stats_ = {};
    RenderBackend* backend = detail::ActiveBackend();
    if (!backend) return;
    const float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
    int tw = 0, th = 0;
    RenderSystem::ScreenTargetSize(tw, th);

    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<Batch> batches;
    VertexHelper vh;
    std::vector<ClipVertex> poly;
    for (const CanvasEntry& e : detail::CanvasEntries()) {
        Graphic* g = e.graphic.Get();
        // The list dates from the last canvas update, so its graphics may have been removed or
        // disabled since.
        if (!g || !e.visible || !g->IsActiveAndEnabled()) continue;
        vh.Clear();
        g->PopulateMesh(vh);
        if (vh.indices.empty()) continue;
        ++stats_.graphics;
        std::shared_ptr<Texture> tex = g->MainTexture();
        const Material* mat = StencilVariant(g->MaterialForRendering(), e);
        // White stands in only when the graphic has no material set. With one set, the texture
        // stays null and no MainTex goes into the property block.
        if (!tex && !g->material) tex = Texture2D::White();
        // Only neighbours merge, which keeps the drawing order: textures A, B, A make three
        // batches.
        if (batches.empty() || batches.back().texture != tex || batches.back().material != mat)
            batches.push_back({tex, mat, {}});
        Batch& b = batches.back();
        const glm::mat4& m = g->GetTransform().LocalToWorld();
        for (size_t i = 0; i + 2 < vh.indices.size(); i += 3) {
            poly.clear();
            for (int k = 0; k < 3; ++k) {
                const UIVertex& v = vh.vertices[vh.indices[i + k]];
                glm::vec4 c = v.color;
                c.w *= e.alpha;
                // Transformed before clipping, because the clip rect is in screen pixels too.
                poly.push_back({glm::vec2(m * glm::vec4(v.position, 0, 1)), v.uv, c});
            }
            if (e.clipped) {
                ClipEdge(poly, 0, e.clip.XMin(), false);
                ClipEdge(poly, 0, e.clip.XMax(), true);
                ClipEdge(poly, 1, e.clip.YMin(), false);
                ClipEdge(poly, 1, e.clip.YMax(), true);
            }
            if (poly.size() < 3) continue;
            const auto base = static_cast<uint32_t>(positions.size());
            for (const ClipVertex& v : poly) {
                positions.emplace_back(v.pos, 0);
                uvs.push_back(v.uv);
                colors.push_back(v.color);
            }
            // The clipped shape is convex, so a fan from its first corner covers it: 5 corners
            // give 3 triangles.
            for (uint32_t k = 1; k + 1 < poly.size(); ++k)
                b.indices.insert(b.indices.end(), {base, base + k, base + k + 1});
        }
    }
    // Batches whose graphics were clipped away go before the sub-meshes are numbered, since from
    // here on index i ties batch, sub-mesh and property block together.
    std::erase_if(batches, [](const Batch& b) { return b.indices.empty(); });
    if (batches.empty()) return;

    ViewState view;
    // One unit is one screen pixel with the origin at the bottom left; the floor of 1 avoids an
    // empty range. The view's own size comes from the render target, not from Screen.
    view.projection = glm::ortho(0.0f, std::max(sw, 1.0f), 0.0f, std::max(sh, 1.0f), -1.0f, 1.0f);
    view.width = tw;
    view.height = th;
    view.clearFlags = CameraClearFlags::Depth;
    view.ambient = Color::White();
    backend->BeginView(view);

    std::vector<std::vector<uint32_t>> lists;
    lists.reserve(batches.size());
    for (auto& b : batches) lists.push_back(std::move(b.indices));
    mesh_->Clear();
    mesh_->SetVertices(std::move(positions));
    mesh_->SetUVs(std::move(uvs));
    mesh_->SetColors(std::move(colors));
    mesh_->SetSubMeshes(lists);
    while (blocks_.size() < batches.size()) blocks_.push_back(std::make_unique<MaterialPropertyBlock>());
    const InstanceData instance;
    for (size_t i = 0; i < batches.size(); ++i) {
        MaterialPropertyBlock& block = *blocks_[i];
        // Blocks are reused between frames, so last frame's texture must go first.
        block.Clear();
        if (batches[i].texture) block.SetTexture(ShaderIds::MainTex, batches[i].texture);
        backend->Draw(*mesh_, static_cast<int>(i), *batches[i].material, &block, &instance, 1);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(lists[i].size() / 3);
    }
}

const Material* CanvasSystem::StencilVariant(const std::shared_ptr<Material>& source, const CanvasEntry& e) {
    StencilState st = source->Stencil();
    switch (e.stencil) {
        case CanvasEntry::StencilPass::None:
            return source.get();
        // At depth 3 the mask tests for 2, left by the masks around it, and raises it to 3 there;
        // the graphics inside then test for 3, and the Clear pass lowers 3 back to 2.
        case CanvasEntry::StencilPass::Write:
            // Outermost: replace; nested: increment where the outer shape is (equal, saturating).
            st = e.stencilDepth <= 1 ? StencilState{1, 8, 2, 0} : StencilState{e.stencilDepth - 1, 3, 3, 0};
            // With colour mask 0 the graphic still shapes the stencil but stays unseen.
            st.colorMask = e.maskGraphicShown ? 15 : 0;
            break;
        case CanvasEntry::StencilPass::Clear:
            st = e.stencilDepth <= 1 ? StencilState{0, 8, 1, 0} : StencilState{e.stencilDepth, 3, 4, 0};
            break;
        case CanvasEntry::StencilPass::Test:
            // Inside the mask unless the material asks for another compare (ImageMask: not equal).
            st.ref = std::max(1, e.stencilDepth);
            if (st.comp == 0) st.comp = 3;
            break;
    }
    // The stored source pointer keeps that material alive, so its address cannot come back as
    // another material and match by mistake.
    for (const Variant& v : variants_)
        if (v.source == source && v.state == st) return v.material.get();
    // Materials come and go with screens: start over rather than grow without end.
    if (variants_.size() >= 256) variants_.clear();
    auto m = Material::Clone(*source);
    m->SetInt(ShaderIds::Stencil, st.ref);
    m->SetInt(ShaderIds::StencilComp, st.comp);
    m->SetInt(ShaderIds::StencilOp, st.op);
    m->SetInt(ShaderIds::ColorMask, st.colorMask);
    variants_.push_back({source, m, st});
    return m.get();
}

// Calling it again adds nothing and returns the EventSystem already there.
EventSystem* InstallUi(World& world) {
    if (!world.GetSystem<CanvasSystem>()) world.AddSystem(std::make_unique<CanvasSystem>());
    if (auto* es = world.GetSystem<EventSystem>()) return es;
    return world.AddSystem(std::make_unique<EventSystem>());
}

}  // namespace engine
