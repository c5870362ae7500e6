/*
 * Turns an indexed triangle list into a Bullet BVH shape and maps hits on it back to triangles,
 * barycentric weights and UVs. CreateShape adds one Bullet triangle per list entry, so the index
 * Bullet reports can be used directly in FillHit, which reads the same arrays. Replacing the
 * arrays through SetMesh also marks the shape dirty, which keeps the two sides in step.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

GT_DEFINE_TYPE(MeshCollider, "MeshCollider") {
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
    t.Field("uv", &MeshCollider::uv);
    t.Field("uv2", &MeshCollider::uv2);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<glm::vec3> v, std::vector<int32_t> t, std::vector<glm::vec2> u,
                           std::vector<glm::vec2> u2) {
    vertices = std::move(v);
    triangles = std::move(t);
    uv = std::move(u);
    uv2 = std::move(u2);
    MarkShapeDirty();
}

// The caller owns the returned shape, but a BVH shape only points at its triangle data. mesh_
// therefore holds that data and has to outlive the shape.
btCollisionShape* MeshCollider::CreateShape(const glm::vec3& scale) {
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0)
        GT_LOG_ERROR(GetGameObject().GetName() << ": mesh triangle list is not a multiple of 3");
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    int kept = 0;
    // Leftover indices are reported above and then ignored: with 7 indices the loop builds
    // triangles 0 and 1 and stops at i = 6.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Keep triangle indices aligned with the list, so hits map back to it.
        const bool valid = a >= 0 && b >= 0 && c >= 0 && size_t(a) < n && size_t(b) < n && size_t(c) < n;
        // A bad triangle collapses to a single point but still takes its slot, so if entry 1 of 3
        // is invalid, entry 2 is still reported as 2.
        const glm::vec3 pa = valid ? vertices[size_t(a)] * scale : glm::vec3(0);
        const glm::vec3 pb = valid ? vertices[size_t(b)] * scale : glm::vec3(0);
        const glm::vec3 pc = valid ? vertices[size_t(c)] * scale : glm::vec3(0);
        if (!valid)
            GT_LOG_ERROR(GetGameObject().GetName()
                         << ": mesh triangle " << i / 3 << " has an index out of range");
        mesh->addTriangle(detail::ToBt(pa), detail::ToBt(pb), detail::ToBt(pc), false);
        ++kept;
    }
    // Invalid triangles count as kept too, so this is reached only with fewer than three indices.
    if (kept == 0) {
        GT_LOG_WARNING(GetGameObject().GetName() << ": mesh collider without triangles");
        mesh_.reset();
        return new btEmptyShape();
    }
    auto* shape = new btBvhTriangleMeshShape(mesh.get(), true);
    mesh_ = std::move(mesh);  // the old shape, if any, is gone before a new one is made
    return shape;
}

void MeshCollider::LocalBox(glm::vec3& center, glm::vec3& halfExtents) const {
    if (vertices.empty()) {
        center = glm::vec3(0);
        halfExtents = glm::vec3(0);
        return;
    }
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    center = (lo + hi) * 0.5f;
    halfExtents = (hi - lo) * 0.5f;
}

// hit.point must be set already. The index is stored even when a later check returns early; the
// weights and UVs then stay as the caller left them.
void MeshCollider::FillHit(int triangle, RaycastHit& hit) const {
    hit.triangleIndex = triangle;
    const size_t base = static_cast<size_t>(triangle) * 3;
    if (triangle < 0 || base + 2 >= triangles.size()) return;
    const int32_t ia = triangles[base], ib = triangles[base + 1], ic = triangles[base + 2];
    const size_t n = vertices.size();
    if (ia < 0 || ib < 0 || ic < 0 || size_t(ia) >= n || size_t(ib) >= n || size_t(ic) >= n) return;
    const Transform& t = GetTransform();
    const glm::vec3 a = t.TransformPoint(vertices[size_t(ia)]);
    const glm::vec3 b = t.TransformPoint(vertices[size_t(ib)]);
    const glm::vec3 c = t.TransformPoint(vertices[size_t(ic)]);
    // Barycentric weights of the hit point in the world-space triangle.
    const glm::vec3 v0 = b - a, v1 = c - a, v2 = hit.point - a;
    const float d00 = glm::dot(v0, v0), d01 = glm::dot(v0, v1), d11 = glm::dot(v1, v1);
    const float d20 = glm::dot(v2, v0), d21 = glm::dot(v2, v1);
    const float denom = d00 * d11 - d01 * d01;
    // A triangle without area gives a zero denominator and has no unique weights.
    if (std::abs(denom) < 1e-12f) return;
    // With a = (0,0,0), b = (1,0,0), c = (0,1,0) and the hit at (0.25,0.5,0), v = 0.25, w = 0.5
    // and u = 0.25.
    const float v = (d11 * d20 - d01 * d21) / denom;
    const float w = (d00 * d21 - d01 * d20) / denom;
    const float u = 1.0f - v - w;
    hit.barycentricCoordinate = glm::vec3(u, v, w);
    auto lerp = [&](const std::vector<glm::vec2>& set) {
        // An empty set or one of the wrong length yields zero instead of being indexed past its
        // end.
        if (set.size() != n) return glm::vec2(0);
        return set[size_t(ia)] * u + set[size_t(ib)] * v + set[size_t(ic)] * w;
    };
    hit.textureCoord = lerp(uv);
    hit.textureCoord2 = lerp(uv2);
}

}  // namespace engine
