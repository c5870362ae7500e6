/*
 * Draws lines and trails as flat ribbons turned towards the camera. In CollectDraws both renderers
 * work out a width and colour for each point, BuildRibbon overwrites the renderer's own mesh with
 * the result, and PushRibbon queues that mesh as one draw. The shape depends on the camera
 * position, so it is rebuilt on each call. A line takes its points from its positions field, while
 * a trail records its own in LateUpdate and drops them by age.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

GT_DEFINE_TYPE(LineRenderer, "LineRenderer") {
    t.Field("positions", &LineRenderer::positions);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
}

GT_DEFINE_TYPE(TrailRenderer, "TrailRenderer") {
    t.Field("time", &TrailRenderer::time);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("emitting", &TrailRenderer::emitting);
}

namespace {
// One material shared by all renderers without their own, created on first use; the static owns
// it, so the raw pointer stays valid.
const Material* DefaultLineMaterial() {
    static std::shared_ptr<Material> m = std::make_shared<Material>(Shader::Get(ShaderKind::Line));
    return m.get();
}

// A built ribbon as one draw, in the renderer's material or the default line material.
void PushRibbon(Renderer& renderer, Mesh& mesh, std::vector<RenderItem>& out) {
    // BuildRibbon leaves the mesh cleared for fewer than two points, and then nothing is queued.
    if (mesh.Indices().empty()) return;
    RenderItem item;
    item.mesh = &mesh;
    item.material = renderer.GetSharedMaterial() ? renderer.GetSharedMaterial().get() : DefaultLineMaterial();
    item.block = renderer.PropertyBlock();
    item.renderer = &renderer;
    out.push_back(item);
}

bool PointBounds(const std::vector<glm::vec3>& pts, float pad, Bounds& out) {
    if (pts.empty()) return false;
    glm::vec3 lo = pts[0], hi = pts[0];
    for (const auto& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    out.SetMinMax(lo - glm::vec3(pad), hi + glm::vec3(pad));
    return true;
}
}  // namespace

// Emits two vertices per point, one on each side of the line, and joins neighbouring pairs with
// quads. widths and colors are indexed like points, so they must be at least as long.
void BuildRibbon(const std::vector<glm::vec3>& points, const std::vector<float>& widths,
                 const std::vector<Color>& colors, const glm::vec3& cameraPosition, bool loop, Mesh& out) {
    out.Clear();
    const size_t n = points.size();
    if (n < 2) return;
    std::vector<glm::vec3> v, nrm;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> col;
    std::vector<uint32_t> idx;
    // A loop visits point 0 again at the end: 4 points give 5 vertex pairs and 4 quads. The extra
    // pair lets the texture coordinate reach 1 at the seam instead of jumping back to 0.
    const size_t count = loop ? n + 1 : n;
    for (size_t k = 0; k < count; ++k) {
        const size_t i = k % n;
        const glm::vec3& p = points[i];
        // Inner points take their direction from both neighbours, open ends from their single one.
        // Adding n before subtracting 1 avoids unsigned underflow at i = 0.
        glm::vec3 prev = (k == 0 && !loop) ? p : points[(i + n - 1) % n];
        glm::vec3 next = (k + 1 >= count && !loop) ? p : points[(i + 1) % n];
        glm::vec3 tangent = math::Normalize(next - prev);
        glm::vec3 toCam = math::Normalize(cameraPosition - p);
        glm::vec3 side = math::Normalize(glm::cross(tangent, toCam));
        // The cross product vanishes when the line runs straight at the camera or the neighbours
        // coincide; a fixed axis then keeps the ribbon's width.
        if (side == glm::vec3(0)) side = glm::vec3(0, 1, 0);
        const float half = widths[i] * 0.5f;
        // Runs from 0 to 1 by point index, not by length. count is at least 2 here, so the divisor
        // is never zero.
        const float t = static_cast<float>(k) / static_cast<float>(count - 1);
        v.push_back(p - side * half);
        v.push_back(p + side * half);
        nrm.push_back(toCam);
        nrm.push_back(toCam);
        uv.push_back({t, 0});
        uv.push_back({t, 1});
        col.push_back(colors[i].ToVec4());
        col.push_back(colors[i].ToVec4());
        if (k > 0) {
            uint32_t a = static_cast<uint32_t>(2 * (k - 1));
            // Joins the previous pair to this one: k = 1 gives a = 0 and the triangles 0, 1, 3 and
            // 0, 3, 2.
            idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(nrm));
    out.SetUVs(std::move(uv));
    out.SetColors(std::move(col));
    out.SetTriangles(std::move(idx));
}

LineRenderer::LineRenderer() : mesh_(std::make_shared<Mesh>()) {}
LineRenderer::~LineRenderer() = default;

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    if (useWorldSpace) return positions;
    std::vector<glm::vec3> out;
    for (const auto& p : positions) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

bool LineRenderer::GetWorldBounds(Bounds& out) const {
    if (positions.size() < 2) return false;
    // Padding by the full larger width is more than the half width the ribbon extends to each
    // side.
    return PointBounds(WorldPoints(), std::max(startWidth, endWidth), out);
}

void LineRenderer::CollectDraws(const Camera& camera, std::vector<RenderItem>& out) {
    std::vector<glm::vec3> pts = WorldPoints();
    const size_t n = pts.size();
    std::vector<float> widths(n);
    std::vector<Color> colors(n);
    for (size_t i = 0; i < n; ++i) {
        // A single point would divide zero by zero, hence the guard. Three points get t of 0, 0.5
        // and 1, so widths from 0.1 to 0.5 pass through 0.3.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
        widths[i] = math::Lerp(startWidth, endWidth, t);
        colors[i] = Color::Lerp(startColor, endColor, t);
    }
    BuildRibbon(pts, widths, colors, camera.GetTransform().GetPosition(), loop, *mesh_);
    PushRibbon(*this, *mesh_, out);
}

TrailRenderer::TrailRenderer() : mesh_(std::make_shared<Mesh>()) {}
TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::LateUpdate() {
    const float now = Time::TimeSinceStart();
    // Expiry runs before the emitting check, so an existing trail still fades away after emission
    // stops.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    const glm::vec3 pos = GetTransform().GetPosition();
    // Distance is measured from the last recorded point, not the last frame, so slow movement adds
    // up: at 0.04 a frame and a minimum of 0.1, the third frame adds a point. The empty test must
    // come first because back() needs an element.
    if (points_.empty() || glm::distance(points_.back().position, pos) >= minVertexDistance)
        points_.push_back({pos, now});
}

// Skips both the emitting and distance checks; the next LateUpdate measures from this point.
void TrailRenderer::AddPosition(const glm::vec3& position) {
    points_.push_back({position, Time::TimeSinceStart()});
}

bool TrailRenderer::GetWorldBounds(Bounds& out) const {
    if (points_.size() < 2) return false;
    std::vector<glm::vec3> pts;
    for (const auto& p : points_) pts.push_back(p.position);
    return PointBounds(pts, std::max(startWidth, endWidth), out);
}

void TrailRenderer::CollectDraws(const Camera& camera, std::vector<RenderItem>& out) {
    const float now = Time::TimeSinceStart();
    std::vector<glm::vec3> pts;
    std::vector<float> widths;
    std::vector<Color> colors;
    // Newest first, so the start values sit at the object.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // Age as a fraction of the lifetime: with time 1, a point 0.25 seconds old gets 0.25, so a
        // width going from 0.3 to 0 is 0.225 there. A time of zero counts as fully aged, which
        // avoids the division.
        float age = time > 0 ? math::Clamp01((now - it->born) / time) : 1;
        pts.push_back(it->position);
        widths.push_back(math::Lerp(startWidth, endWidth, age));
        colors.push_back(Color::Lerp(startColor, endColor, age));
    }
    BuildRibbon(pts, widths, colors, camera.GetTransform().GetPosition(), false, *mesh_);
    PushRibbon(*this, *mesh_, out);
}

}  // namespace engine
