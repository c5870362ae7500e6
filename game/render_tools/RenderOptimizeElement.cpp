/*
 * Merges many placed copies of a few source mesh ranges into one mesh with a sub-mesh per copy.
 * Initialize packs the source, collects the copies' world matrices through Placements, lets
 * RenderAsStaticBatching build the combined buffers, and gives each copy object a renderer for its
 * own sub-mesh. Collision is a separate path: CollectBakeMeshes hands out the combined mesh,
 * BakeCollision filters its triangles and CompleteBakeMeshes attaches the result as a collider.
 * The first path must have run before the second, which needs renderMesh.
 */
#include "game/render_tools/RenderOptimizeElement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

// Both packed layouts are pinned to 24 bytes; a member change that alters the size stops the build
// here.
static_assert(sizeof(RenderOptimizeElement::VertexData) == 24);
static_assert(sizeof(RenderOptimizeElement::VertexIngameData) == 24);

GT_DEFINE_TYPE(RenderMesh, "RenderMesh") {
    t.Field("vStart", &RenderMesh::vStart);
    t.Field("vCount", &RenderMesh::vCount);
    t.Field("iStart", &RenderMesh::iStart);
    t.Field("iCount", &RenderMesh::iCount);
}

GT_DEFINE_TYPE(RenderList, "RenderList") {
    // An index into renderMeshes, shared by all the transforms in this list.
    t.Field("meshId", &RenderList::meshId);
    t.Field("transforms", &RenderList::transforms);
}

using BatchSettings = RenderOptimizeElement::StaticBatchingSettings;
GT_DEFINE_TYPE(BatchSettings, "RenderOptimizeElement.StaticBatchingSettings") {
    t.Field("shareMaterial", &BatchSettings::shareMaterial);
}

GT_DEFINE_TYPE(RenderOptimizeElement, "RenderOptimizeElement") {
    t.Field("finalMesh", &RenderOptimizeElement::finalMesh);
    t.Field("renderMeshes", &RenderOptimizeElement::renderMeshes);
    t.Field("renderList", &RenderOptimizeElement::renderList);
    t.Field("renderMode", &RenderOptimizeElement::renderMode);
    t.Field("staticBatchingSettings", &RenderOptimizeElement::staticBatchingSettings);
}

namespace {
// Value times scale, truncated toward zero and kept in range.
template <class T>
T Quantize(float v, float scale) {
    const float lo = static_cast<float>(std::numeric_limits<T>::min());
    const float hi = static_cast<float>(std::numeric_limits<T>::max());
    // The clamp comes before the cast because converting an out-of-range float to an integer is
    // undefined. For int8_t and scale 127, 0.5 gives 63.5 and then 63, -0.5 gives -63, and 2.0
    // gives 254, held at 127.
    return static_cast<T>(std::clamp(std::trunc(v * scale), lo, hi));
}
}  // namespace

void RenderOptimizeElement::VertexData::SetNormal(const glm::vec3& n) {
    normX = Quantize<int8_t>(n.x, 127);
    normY = Quantize<int8_t>(n.y, 127);
    normZ = Quantize<int8_t>(n.z, 127);
}

void RenderOptimizeElement::VertexData::SetTangent(const glm::vec4& t) {
    for (int i = 0; i < 4; ++i) tangent[i] = Quantize<uint8_t>(t[i], 255);
}

void RenderOptimizeElement::VertexData::SetUV0(const glm::vec2& uv) {
    // Coordinates past 1 saturate: 1.5 times 32767 is about 49150, stored as 32767.
    uvX = Quantize<int16_t>(uv.x, 32767);
    uvY = Quantize<int16_t>(uv.y, 32767);
}

void RenderOptimizeElement::VertexIngameData::SetNormal(const glm::vec3& n) {
    normX = Quantize<int16_t>(n.x, 32767);
    normY = Quantize<int16_t>(n.y, 32767);
    normZ = Quantize<int16_t>(n.z, 32767);
    normW = 0;
}

void RenderOptimizeElement::VertexIngameData::SetUV0(const glm::vec2& uv) {
    uv0X = Quantize<int16_t>(uv.x, 32767);
    uv0Y = Quantize<int16_t>(uv.y, 32767);
}

// Works in passes: check each source range once, add up the output sizes, then write the copies
// one after another. It reads and writes only its arguments, and out.copySubMesh ends up with one
// entry per input copy, in the same order.
void RenderOptimizeElement::RenderAsStaticBatching(const std::vector<VertexData>& inputVerts,
                                                   const std::vector<int32_t>& inputIndices,
                                                   const std::vector<RenderMesh>& renderMeshes,
                                                   const std::vector<CopyPlacement>& copies,
                                                   CombinedMesh& out) {
    // A range is usable when it lies inside the source and its indices stay inside its own
    // vertices (they count from the range's first vertex); otherwise a copy would draw another
    // copy's vertices or read past the buffer.
    std::vector<char> usable(renderMeshes.size(), 0);
    for (size_t m = 0; m < renderMeshes.size(); ++m) {
        const RenderMesh& r = renderMeshes[m];
        // The sums are done in 64 bits, since a large start plus count could overflow int32_t and
        // slip past the test.
        bool ok = r.vStart >= 0 && r.vCount >= 0 && r.iStart >= 0 && r.iCount >= 0 &&
                  int64_t(r.vStart) + r.vCount <= int64_t(inputVerts.size()) &&
                  int64_t(r.iStart) + r.iCount <= int64_t(inputIndices.size());
        for (int32_t k = 0; ok && k < r.iCount; ++k) {
            const int32_t idx = inputIndices[r.iStart + k];
            ok = idx >= 0 && idx < r.vCount;
        }
        usable[m] = ok;
    }
    auto fits = [&](const CopyPlacement& c) {
        return c.meshId >= 0 && c.meshId < static_cast<int32_t>(renderMeshes.size()) && usable[c.meshId];
    };
    // Output sizes first, so the buffers are allocated once.
    size_t vTotal = 0, iTotal = 0;
    // Bad copies are logged in this pass only; the second pass skips them silently. Both must use
    // the same test, or the buffers would have the wrong size.
    for (const CopyPlacement& c : copies) {
        if (!fits(c)) {
            GT_LOG_ERROR("RenderOptimizeElement: meshId "
                         << c.meshId << " does not name a range of the source mesh; copy skipped");
            continue;
        }
        vTotal += renderMeshes[c.meshId].vCount;
        iTotal += renderMeshes[c.meshId].iCount;
    }
    out.vertices.resize(vTotal);
    out.indices.resize(iTotal);
    out.subMeshes.clear();
    out.copySubMesh.clear();
    int32_t v = 0, i = 0;
    for (const CopyPlacement& c : copies) {
        if (!fits(c)) {
            // The -1 keeps the entries in step with copies: good, bad, good gives 0, -1, 1.
            out.copySubMesh.push_back(-1);
            continue;
        }
        out.copySubMesh.push_back(static_cast<int32_t>(out.subMeshes.size()));
        const RenderMesh& r = renderMeshes[c.meshId];
        const glm::mat4& m = c.matrix;
        // The 3x3 part leaves out the translation, which must not affect directions.
        const glm::mat3 m3(m);
        const int32_t vBase = v, iBase = i;
        glm::vec3 lo(0), hi(0);
        for (int32_t k = 0; k < r.vCount; ++k) {
            const VertexData& src = inputVerts[r.vStart + k];
            const glm::vec3 p =
                glm::vec3(m * glm::vec4(src.position[0], src.position[1], src.position[2], 1));
            VertexIngameData& dst = out.vertices[v++];
            dst.position[0] = p.x;
            dst.position[1] = p.y;
            dst.position[2] = p.z;
            glm::vec3 n = m3 * src.Normal();
            const float len = glm::length(n);
            // A zero-length normal stays zero instead of being divided by zero.
            n = len > 0.00001f ? n / len : glm::vec3(0);
            dst.SetNormal(n);
            dst.SetUV0(src.UV0());
            // The first vertex starts the box; otherwise the origin would be part of every box. A
            // range without vertices keeps a zero-size box at the origin.
            if (k == 0) lo = hi = p;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Source indices count from the range's first vertex, so the copy's own start is added:
        // with vBase 4, indices 0, 1, 2 become 4, 5, 6.
        for (int32_t k = 0; k < r.iCount; ++k) out.indices[i++] = vBase + inputIndices[r.iStart + k];
        SubMeshDescriptor d;
        d.indexStart = iBase;
        d.indexCount = r.iCount;
        // Zero because the indices already include vBase; a base here would shift them twice.
        d.baseVertex = 0;
        d.firstVertex = vBase;
        d.vertexCount = r.vCount;
        d.bounds.SetMinMax(lo, hi);
        out.subMeshes.push_back(d);
    }
}

// Normals and UVs may be missing or shorter than the positions; vertices beyond their end keep the
// cleared values. Tangents are not filled in.
std::vector<RenderOptimizeElement::VertexData> RenderOptimizeElement::PackVertices(const engine::Mesh& mesh) {
    const auto& pos = mesh.Vertices();
    const auto& nor = mesh.Normals();
    const auto& uv = mesh.UVs();
    std::vector<VertexData> out(pos.size());
    for (size_t k = 0; k < pos.size(); ++k) {
        VertexData& d = out[k];
        d = {};
        d.position[0] = pos[k].x;
        d.position[1] = pos[k].y;
        d.position[2] = pos[k].z;
        if (k < nor.size()) d.SetNormal(nor[k]);
        if (k < uv.size()) d.SetUV0(uv[k]);
    }
    return out;
}

// Keeps the full vertex list, so the surviving triangles can use their indices unchanged, and
// drops triangles that cannot collide.
void RenderOptimizeElement::BakeCollision(const engine::Mesh& mesh, BakedCollision& out) {
    out.vertices = mesh.Vertices();
    out.triangles.clear();
    const auto& idx = mesh.Indices();
    out.triangles.reserve(idx.size());
    const size_t nv = out.vertices.size();
    // The bound t + 2 ignores one or two leftover indices that do not make up a triangle.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
        // Must come before the cross product, which reads the vertices at these indices.
        if (a >= nv || b >= nv || c >= nv) continue;
        const glm::vec3 e = glm::cross(out.vertices[b] - out.vertices[a], out.vertices[c] - out.vertices[a]);
        // The cross product's length is twice the triangle's area, so this squared limit drops
        // areas up to about 5e-7.
        if (glm::dot(e, e) <= 1e-12f) continue;  // degenerate: no collision surface
        out.triangles.insert(out.triangles.end(), {int32_t(a), int32_t(b), int32_t(c)});
    }
}

// A mesh already held in source_ takes precedence over loading finalMesh; with neither, the result
// is null.
std::shared_ptr<engine::Mesh> RenderOptimizeElement::LoadSource() {
    if (source_) return source_;
    if (finalMesh.empty()) return nullptr;
    return engine::Mesh::Load(finalMesh);
}

// Flattens the render lists into one entry per existing transform. A missing transform is left out
// of both lists, so copies[k] and (*placed)[k] always belong together; Initialize relies on that.
std::vector<RenderOptimizeElement::CopyPlacement> RenderOptimizeElement::Placements(
    std::vector<engine::Transform*>* placed) const {
    std::vector<CopyPlacement> copies;
    for (const RenderList& list : renderList) {
        for (const auto& ref : list.transforms) {
            engine::Transform* t = ref.Get();
            if (!t) {
                GT_LOG_ERROR("RenderOptimizeElement '" << GetGameObject().GetName()
                                                       << "': a placed copy is missing; skipped");
                continue;
            }
            // The matrix is a snapshot: moving the transform later does not change the copy.
            copies.push_back({list.meshId, t->LocalToWorld()});
            if (placed) placed->push_back(t);
        }
    }
    return copies;
}

void RenderOptimizeElement::Initialize() {
    // Makes repeated calls harmless; a second pass would otherwise meet the mesh filters added by
    // the first.
    if (isInited_) return;
    meshFilter = engine::Ref<engine::MeshFilter>(GetComponent<engine::MeshFilter>());
    meshRenderer = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
    std::shared_ptr<engine::Mesh> source = LoadSource();
    std::vector<VertexData> inputVerts;
    std::vector<int32_t> inputIndices;
    if (source) {
        inputVerts = PackVertices(*source);
        inputIndices.assign(source->Indices().begin(), source->Indices().end());
    } else {
        // The work goes on with empty buffers, so ranges that need vertices or indices are
        // refused. isInited_ is still set at the end, and a later call does not try again.
        GT_LOG_ERROR("RenderOptimizeElement '" << GetGameObject().GetName()
                                               << "': no source mesh; the region stays empty");
    }
    std::vector<engine::Transform*> placed;
    std::vector<CopyPlacement> copies = Placements(&placed);
    CombinedMesh combined;
    RenderAsStaticBatching(inputVerts, inputIndices, renderMeshes, copies, combined);

    renderMesh = std::make_shared<engine::Mesh>();
    renderMesh->name = GetGameObject().GetName();
    std::vector<glm::vec3> positions(combined.vertices.size()), normals(combined.vertices.size());
    std::vector<glm::vec2> uvs(combined.vertices.size());
    // The packed vertices are widened again for engine::Mesh, so normals and UVs keep the rounding
    // and limits of the 16-bit form.
    for (size_t k = 0; k < combined.vertices.size(); ++k) {
        const VertexIngameData& d = combined.vertices[k];
        positions[k] = {d.position[0], d.position[1], d.position[2]};
        normals[k] = d.Normal();
        uvs[k] = d.UV0();
    }
    renderMesh->SetVertices(std::move(positions));
    renderMesh->SetNormals(std::move(normals));
    renderMesh->SetUVs(std::move(uvs));
    std::vector<std::vector<uint32_t>> lists(combined.subMeshes.size());
    for (size_t s = 0; s < combined.subMeshes.size(); ++s) {
        const SubMeshDescriptor& d = combined.subMeshes[s];
        // Cuts the shared index buffer into one list per sub-mesh; the indices still point into
        // the whole vertex array.
        lists[s].assign(combined.indices.begin() + d.indexStart,
                        combined.indices.begin() + d.indexStart + d.indexCount);
    }
    renderMesh->SetSubMeshes(lists);
    renderMesh->RecalculateBounds();
    subMeshes_ = combined.subMeshes;

    // Each placed copy draws its own sub-mesh; skipped copies leave no sub-mesh behind.
    for (size_t k = 0; k < placed.size(); ++k) {
        // placed and copySubMesh run in parallel, because both follow the order in which
        // Placements listed the copies.
        const int32_t sub = combined.copySubMesh[k];
        if (sub < 0) continue;
        engine::GameObject& go = placed[k]->GetGameObject();
        // This also catches a transform listed twice: its first entry adds a mesh filter, so the
        // second entry ends up here. The sub-mesh built for it stays in renderMesh but gets no
        // renderer.
        if (go.GetComponent<engine::MeshFilter>()) {
            // Its renderer would draw our range of its own mesh: it keeps drawing itself instead.
            GT_LOG_ERROR("RenderOptimizeElement: copy '"
                         << go.GetName() << "' already has a mesh filter; left out of the batch");
            continue;
        }
        go.AddComponent<engine::MeshFilter>()->SetSharedMesh(renderMesh);
        auto* r = go.AddComponent<engine::MeshRenderer>();
        // Starts at this copy's sub-mesh and covers just that one; all copies share the same
        // renderMesh.
        r->SetStaticBatchInfo(sub, 1);
        r->staticBatchRootTransform = engine::Ref<engine::Transform>(&GetTransform());
        // These bounds come from vertices already multiplied by the copy's matrix, so they are in
        // world space.
        r->SetStaticBatchBounds(subMeshes_[sub].bounds);
        r->SetEnabled(false);
        r->SetEnabled(true);
        r->SetSharedMaterial(staticBatchingSettings.shareMaterial);
    }
    isInited_ = true;
    // The source has been copied into renderMesh, so this reference to it can go.
    source_.reset();
}

// The pointer is borrowed: this element keeps ownership, so it must outlive the caller's use of
// the list. Before Initialize the entry is null.
void RenderOptimizeElement::CollectBakeMeshes(std::vector<const engine::Mesh*>& meshes) const {
    meshes.push_back(renderMesh.get());
}

void RenderOptimizeElement::CompleteBakeMeshes(BakedCollision&& collision) {
    // Happens even if no collider can be added. A mesh named Block becomes Combined: [Block], and
    // a second call would wrap the name again.
    if (renderMesh) renderMesh->name = "Combined: [" + renderMesh->name + "]";
    // The physics module is reached by type name: this library builds without it.
    const engine::TypeInfo* type = engine::TypeRegistry::Find("MeshCollider");
    // Both hooks are needed below, one to add the component and one to reach the object whose
    // fields are read.
    if (!type || !type->addComponent || !type->fromObject) {
        GT_LOG_WARNING("RenderOptimizeElement '" << GetGameObject().GetName()
                                                 << "': no MeshCollider type; no collider");
        return;
    }
    engine::Value fields = engine::Value::MakeObject();
    // Vertices are nested as one [x, y, z] array per point, while triangles form a flat list with
    // three indices each.
    engine::Value vertices = engine::Value::MakeArray();
    for (const glm::vec3& p : collision.vertices) {
        engine::Value v = engine::Value::MakeArray();
        v.Push(p.x);
        v.Push(p.y);
        v.Push(p.z);
        vertices.Push(std::move(v));
    }
    engine::Value triangles = engine::Value::MakeArray();
    for (int32_t t : collision.triangles) triangles.Push(t);
    fields.Set("vertices", std::move(vertices));
    fields.Set("triangles", std::move(triangles));
    engine::World* world = engine::World::Current();
    if (!world) return;
    // The batch lives until the function returns, so ReadFields below still runs inside it.
    engine::CreationBatch batch(*world);  // fields first, then the collider wakes up
    engine::Component* c = GetGameObject().AddComponentByType(*type);
    if (!c) return;
    engine::ReadContext ctx;
    ctx.file = "RenderOptimizeElement";
    // If the data is refused, the component stays on the object and only the first error is
    // logged.
    if (!type->ReadFields(type->fromObject(c), fields, ctx))
        GT_LOG_ERROR("RenderOptimizeElement: collider data refused: "
                     << (ctx.Errors().empty() ? "" : ctx.Errors()[0]));
}

// Rebuilds staticRenders from scratch with one mesh id and world matrix per copy, and creates no
// mesh or renderer. It does not need Initialize to have run.
void RenderOptimizeElement::BakeStaticRenderer() {
    staticRenders.clear();
    for (const RenderList& list : renderList) {
        const bool ok = list.meshId >= 0 && list.meshId < int32_t(renderMeshes.size());
        for (const auto& ref : list.transforms) {
            engine::Transform* t = ref.Get();
            // Missing transforms and ids outside renderMeshes are passed over without a message.
            // Only the id is checked here, not whether the range it names fits the source mesh.
            if (!t || !ok) continue;
            StaticRenderElement e;
            e.meshId = list.meshId;
            e.matrix4x4 = t->LocalToWorld();
            staticRenders.push_back(e);
        }
    }
    GT_LOG_INFO("Render!");
}
