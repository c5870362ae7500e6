/*
 * Turns JSON into checked triangle geometry and hashes the result. Load reads the text and passes
 * it to FromText, which parses it and passes the document to FromValue, where the checks are. Each
 * stage clears out first and reports failure through error, so a caller holds either complete
 * geometry or none.
 */
#include "engine/nav/WalkableGeometry.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Value.h"
#include "engine/nav/NavHash.h"

namespace engine {

namespace {
constexpr double kMaxCoordinate = 100000;

// Returns false so that a check can fill error and leave in a single statement.
bool Fail(std::string_view name, const std::string& path, const std::string& what, std::string& error) {
    error = std::string(name) + ": " + path + ": " + what;
    return false;
}
}  // namespace

// Each array's length goes in before its elements, which marks where vertices end and triangles
// begin. The order of vertices and indices counts too, so the same shape listed differently may
// hash differently.
uint64_t WalkableGeometry::Hash() const {
    NavHash h;
    h.Add(static_cast<uint64_t>(vertices.size()));
    for (const glm::vec3& v : vertices) h.Add(v.x).Add(v.y).Add(v.z);
    h.Add(static_cast<uint64_t>(triangles.size()));
    for (int i : triangles) h.Add(static_cast<int32_t>(i));
    return h.value;
}

bool WalkableGeometry::FromValue(const Value& doc, std::string_view name, WalkableGeometry& out, std::string& error) {
    out = {};
    if (!doc.IsObject()) return Fail(name, "$", "not a JSON object", error);
    const Value* verts = doc.Find("vertices");
    const Value* tris = doc.Find("triangles");
    if (!verts || !verts->IsArray()) return Fail(name, "$.vertices", "missing or not an array", error);
    if (!tris || !tris->IsArray()) return Fail(name, "$.triangles", "missing or not an array", error);
    // Filled on the side and moved to out only after the last check, so a fault halfway leaves out
    // empty. Two empty arrays pass and give empty geometry.
    WalkableGeometry g;
    g.vertices.reserve(verts->Size());
    for (size_t i = 0; i < verts->Size(); ++i) {
        const Value& v = verts->Items()[i];
        const std::string path = "$.vertices[" + std::to_string(i) + "]";
        if (!v.IsArray() || v.Size() != 3) return Fail(name, path, "not three numbers", error);
        glm::vec3 p;
        for (int k = 0; k < 3; ++k) {
            const Value& c = v.Items()[static_cast<size_t>(k)];
            // Beyond 100 km a bake's grid would not fit; also keeps every value a finite float.
            if (!c.IsNumber() || !(std::fabs(c.AsDouble()) <= kMaxCoordinate))
                return Fail(name, path, "not three numbers within 100 km of the origin", error);
            p[k] = static_cast<float>(c.AsDouble());
        }
        g.vertices.push_back(p);
    }
    if (tris->Size() % 3 != 0) return Fail(name, "$.triangles", "length is not a multiple of 3", error);
    g.triangles.reserve(tris->Size());
    for (size_t i = 0; i < tris->Size(); ++i) {
        const Value& t = tris->Items()[i];
        const std::string path = "$.triangles[" + std::to_string(i) + "]";
        // JSON numbers may carry fractions: 2.0 is accepted as an index, 2.5 is not.
        if (!t.IsNumber() || t.AsDouble() != std::floor(t.AsDouble())) return Fail(name, path, "not an index", error);
        const int64_t idx = t.AsInt();
        // Compared as 64-bit before the cast to int, so a large index cannot wrap into range. With
        // 4 vertices, 0 to 3 pass.
        if (idx < 0 || idx >= static_cast<int64_t>(g.vertices.size()))
            return Fail(name, path, "index " + std::to_string(idx) + " out of range", error);
        g.triangles.push_back(static_cast<int>(idx));
    }
    for (int t = 0; t < g.TriangleCount(); ++t) {
        const glm::vec3& a = g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3)])];
        const glm::vec3& b = g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3 + 1)])];
        const glm::vec3& c = g.vertices[static_cast<size_t>(g.triangles[static_cast<size_t>(t * 3 + 2)])];
        // The cross product's length is twice the area. Legs of 0.001 and 0.001 at a right angle
        // give 1e-6 and pass; 0.001 and 0.000001 give 1e-9 and fail, as does a triangle that
        // repeats an index.
        if (glm::length(glm::cross(b - a, c - a)) < 1e-8f)
            return Fail(name, "$.triangles[" + std::to_string(t * 3) + "]", "degenerate triangle", error);
    }
    out = std::move(g);
    return true;
}

bool WalkableGeometry::FromText(std::string_view text, std::string_view name, WalkableGeometry& out,
                                std::string& error) {
    out = {};
    Value doc;
    std::string parseError;
    if (!Value::Parse(text, doc, parseError)) return Fail(name, "$", parseError, error);
    return FromValue(doc, name, out, error);
}

bool WalkableGeometry::Load(std::string_view address, WalkableGeometry& out, std::string& error) {
    out = {};
    std::string text;
    if (!ContentDatabase::Get().ReadText(address, text, error)) return false;
    return FromText(text, address, out, error);
}

}  // namespace engine
