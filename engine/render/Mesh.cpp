/*
 * Holds triangle meshes on the CPU and builds them from primitives, JSON files or other meshes.
 * Each setter replaces its own lists and raises version_ without matching them to the rest;
 * Validate does the matching, so the file reader calls it after the last setter. Load tries
 * primitive names, then the address cache, then the file, and falls back to a placeholder cube
 * shared by the addresses that fail. MeshBuilder and RecalculateNormals both treat the cross
 * product of a triangle's edges, in index order, as its front side, so a change of winding has to
 * touch both.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

Mesh::~Mesh() {
    // There may be no active backend when a mesh dies, for instance one held by a static cache
    // until the program exits.
    if (RenderBackend* b = detail::ActiveBackend()) b->ReleaseMesh(this);
}

// Returns a copy, so changing the result leaves the mesh alone; write it back with SetTriangles or
// SetSubMeshes.
std::vector<uint32_t> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) return {};
    const SubMesh& s = subMeshes_[subMesh];
    return {indices_.begin() + s.indexStart, indices_.begin() + s.indexStart + s.indexCount};
}

// Bounds follow the positions here, but normals, UVs, colours and indices keep their old lengths
// until they are set again or Validate runs.
void Mesh::SetVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Touch();
}
void Mesh::SetNormals(std::vector<glm::vec3> n) {
    normals_ = std::move(n);
    Touch();
}
void Mesh::SetUVs(std::vector<glm::vec2> uv) {
    uvs_ = std::move(uv);
    Touch();
}
void Mesh::SetColors(std::vector<glm::vec4> c) {
    colors_ = std::move(c);
    Touch();
}

void Mesh::SetBones(std::vector<uint16_t> indices, std::vector<std::string> names,
                    std::vector<glm::mat4> bindPoses) {
    boneIndices_ = std::move(indices);
    boneNames_ = std::move(names);
    bindPoses_ = std::move(bindPoses);
    // Makes one pose per name: missing ones become the identity and surplus ones are cut off. Bone
    // indices are not checked against the names here; Validate does that.
    bindPoses_.resize(boneNames_.size(), glm::mat4(1));
    Touch();
}

void Mesh::SetTriangles(std::vector<uint32_t> indices) {
    indices_ = std::move(indices);
    subMeshes_ = {SubMesh{0, static_cast<uint32_t>(indices_.size())}};
    Touch();
}

void Mesh::SetSubMeshes(const std::vector<std::vector<uint32_t>>& lists) {
    indices_.clear();
    subMeshes_.clear();
    for (const auto& l : lists) {
        // The start is taken before the indices are appended: lists of 6 and 3 indices give the
        // ranges {0, 6} and {6, 3}. An empty list still gets a range, so the sub-meshes after it
        // keep their numbers.
        subMeshes_.push_back({static_cast<uint32_t>(indices_.size()), static_cast<uint32_t>(l.size())});
        indices_.insert(indices_.end(), l.begin(), l.end());
    }
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    subMeshes_.clear();
    bounds_ = {};
    Touch();
}

// Gives smooth normals: each triangle adds its face normal to its three corners and the sums are
// normalised at the end. Corners shared between faces are therefore averaged, while a hard edge
// needs separate vertices.
void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), glm::vec3(0));
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Validate drops such triangles before it calls this, but other callers may come with
        // indices that have not been checked.
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so
        // large faces weigh more than slivers.
        glm::vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) n = math::Normalize(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than zero keeps the origin out of the box when the
    // mesh lies away from it.
    glm::vec3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Mends the lists in dependency order: triangles first, since the normals are computed from them,
// then the per-vertex lists, then bones. A wholly missing normal or UV list is filled without
// counting as a fault; one of the wrong length makes the result false.
bool Mesh::Validate() {
    bool ok = true;
    const size_t n = vertices_.size();
    if (indices_.size() % 3 != 0) ok = false;
    bool badIndex = std::any_of(indices_.begin(), indices_.end(), [n](uint32_t i) { return i >= n; });
    if (badIndex || !ok) {
        // Keep whole triangles whose corners exist, per sub-mesh.
        std::vector<std::vector<uint32_t>> lists;
        // Rebuilt range by range so that each sub-mesh keeps its number even if it loses all its
        // triangles. A single range of 7 indices keeps at most two triangles and drops the last
        // index.
        for (int s = 0; s < SubMeshCount(); ++s) {
            auto tri = GetTriangles(s);
            std::vector<uint32_t> kept;
            for (size_t i = 0; i + 2 < tri.size(); i += 3)
                if (tri[i] < n && tri[i + 1] < n && tri[i + 2] < n)
                    kept.insert(kept.end(), &tri[i], &tri[i] + 3);
            lists.push_back(std::move(kept));
        }
        SetSubMeshes(lists);
        ok = false;
    }
    if (subMeshes_.empty() && !indices_.empty())
        subMeshes_ = {SubMesh{0, static_cast<uint32_t>(indices_.size())}};
    if (normals_.size() != n) {
        if (!normals_.empty()) ok = false;
        // A list of the wrong length is recomputed as a whole, so normals that were supplied are
        // lost too.
        RecalculateNormals();
    }
    if (uvs_.size() != n) {
        if (!uvs_.empty()) ok = false;
        uvs_.resize(n, glm::vec2(0));
    }
    // Colours are optional: an empty list stays empty, and only a list of the wrong length is cut
    // or padded with white.
    if (!colors_.empty() && colors_.size() != n) {
        ok = false;
        colors_.resize(n, glm::vec4(1));
    }
    if (!boneNames_.empty()) {
        // A vertex without a valid bone follows the first one rather than reading past the palette.
        if (boneIndices_.size() != n) ok = false;
        // Must come before the loop, which then covers one entry per vertex; added entries point
        // at bone 0.
        boneIndices_.resize(n, 0);
        for (uint16_t& b : boneIndices_)
            if (b >= boneNames_.size()) {
                b = 0;
                ok = false;
            }
    }
    RecalculateBounds();
    Touch();
    return ok;
}

// Builds primitives; triangles are put in front-facing (clockwise) order from the normals.
class MeshBuilder {
public:
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> idx;

    uint32_t Add(glm::vec3 p, glm::vec3 normal, glm::vec2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    // Callers may pass corners in either order. If the face points against the summed corner
    // normals, two corners are swapped, so the normals must already be stored by Add when this
    // runs.
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        glm::vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    // Corners go around the outline, in either direction; both triangles share the diagonal from a
    // to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // A flat grid on a face: centre, two half-axes, the normal.
    void Face(glm::vec3 c, glm::vec3 du, glm::vec3 dv, glm::vec3 normal, int segments = 1) {
        // Indices are offset by what is already stored, so several faces can be added to one
        // builder, as the cube does.
        uint32_t base = static_cast<uint32_t>(v.size());
        for (int j = 0; j <= segments; ++j)
            for (int i = 0; i <= segments; ++i) {
                // s and t run from 0 to 1 and are stretched to -1 to 1 along the half-axes. With
                // 10 segments and du (5, 0, 0), i = 3 gives s = 0.3 and an x offset of -2.
                float s = static_cast<float>(i) / segments, t = static_cast<float>(j) / segments;
                Add(c + du * (s * 2 - 1) + dv * (t * 2 - 1), normal, {s, t});
            }
        for (int j = 0; j < segments; ++j)
            for (int i = 0; i < segments; ++i) {
                // Each row holds segments + 1 vertices. With 10 segments and base 0, the cell at j
                // = 1, i = 0 has a = 11 and uses corners 11, 12, 23 and 22.
                uint32_t a = base + j * (segments + 1) + i;
                Quad(a, a + 1, a + segments + 2, a + segments + 1);
            }
    }
    // A latitude-longitude sphere; rows above the equator shift up by halfGap, rows below down.
    void Sphere(float radius, float halfGap, int lon = 24, int lat = 16) {
        uint32_t base = static_cast<uint32_t>(v.size());
        for (int j = 0; j <= lat; ++j) {
            float theta = math::kPi * static_cast<float>(j) / lat;  // 0 at the top
            // Runs to lon inclusive: the last column repeats the positions of the first, but with
            // u = 1 instead of 0, so the texture does not run backwards across the seam.
            for (int i = 0; i <= lon; ++i) {
                float phi = 2 * math::kPi * static_cast<float>(i) / lon;
                glm::vec3 dir(std::sin(theta) * std::sin(phi), std::cos(theta),
                              std::sin(theta) * std::cos(phi));
                // With lat = 16, rows 0 to 7 move up, rows 9 to 16 move down and row 8 stays on
                // the equator, which needs an even lat. A radius and halfGap of 0.5 put the poles
                // at y = 1 and y = -1. The normal stays dir, unaffected by the shift.
                float shift = j < lat / 2 ? halfGap : (j > lat / 2 ? -halfGap : 0);
                glm::vec3 p = dir * radius + glm::vec3(0, shift, 0);
                Add(p, dir, {static_cast<float>(i) / lon, 1 - static_cast<float>(j) / lat});
            }
        }
        for (int j = 0; j < lat; ++j)
            for (int i = 0; i < lon; ++i) {
                uint32_t a = base + j * (lon + 1) + i, b = a + lon + 1;
                // At the poles a whole row falls on one point, so one of the two triangles in each
                // cell would have no area. The first row leaves out this one and the last row the
                // other.
                if (j != 0) Tri(a, a + 1, b);
                if (j != lat - 1) Tri(a + 1, b + 1, b);
            }
    }
    void Cylinder(float radius, float halfHeight, int segments, bool caps) {
        uint32_t base = static_cast<uint32_t>(v.size());
        for (int i = 0; i <= segments; ++i) {
            float phi = 2 * math::kPi * static_cast<float>(i) / segments;
            glm::vec3 dir(std::sin(phi), 0, std::cos(phi));
            // Wall vertices are stored in pairs, top then bottom, so column i has its top at base
            // + 2i and its bottom right after it.
            Add(dir * radius + glm::vec3(0, halfHeight, 0), dir, {static_cast<float>(i) / segments, 1});
            Add(dir * radius - glm::vec3(0, halfHeight, 0), dir, {static_cast<float>(i) / segments, 0});
        }
        for (int i = 0; i < segments; ++i) {
            uint32_t a = base + i * 2;
            Quad(a, a + 2, a + 3, a + 1);
        }
        if (!caps) return;
        // The caps get vertices of their own because their normals point along the axis while
        // those of the wall point outwards. With 24 segments that makes 50 wall vertices and 26
        // per cap, 102 in all.
        for (float side : {1.0f, -1.0f}) {
            glm::vec3 nrm(0, side, 0);
            uint32_t c = Add(nrm * halfHeight, nrm, {0.5f, 0.5f});
            // Taken after the centre is added, so that it points at the first rim vertex.
            uint32_t ring = static_cast<uint32_t>(v.size());
            for (int i = 0; i <= segments; ++i) {
                float phi = 2 * math::kPi * static_cast<float>(i) / segments;
                glm::vec3 dir(std::sin(phi), 0, std::cos(phi));
                Add(dir * radius + nrm * halfHeight, nrm, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
            }
            // The same order serves both caps; Tri turns the one that would face inwards.
            for (int i = 0; i < segments; ++i) Tri(c, ring + i, ring + i + 1);
        }
    }
    // Moves the lists out, so a builder makes one mesh and is then spent.
    std::shared_ptr<Mesh> Build(std::string name) {
        auto m = std::make_shared<Mesh>();
        m->name = std::move(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(idx));
        return m;
    }
};

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    MeshBuilder b;
    switch (type) {
        case PrimitiveType::Cube: {
            const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
            // Gives six faces with four vertices each, 24 in all, so every face keeps a flat
            // normal. For a = 0 the half-axes are y and z; both sides use the same pair and Tri
            // sorts out the winding.
            for (int a = 0; a < 3; ++a)
                for (float s : {1.0f, -1.0f}) {
                    glm::vec3 nrm = axes[a] * s;
                    glm::vec3 du = axes[(a + 1) % 3] * 0.5f, dv = axes[(a + 2) % 3] * 0.5f;
                    b.Face(nrm * 0.5f, du, dv, nrm);
                }
            return b.Build("Cube");
        }
        case PrimitiveType::Sphere:
            b.Sphere(0.5f, 0);
            return b.Build("Sphere");
        case PrimitiveType::Capsule: {
            // The band between the shifted halves is the straight wall.
            b.Sphere(0.5f, 0.5f);
            return b.Build("Capsule");
        }
        case PrimitiveType::Cylinder:
            b.Cylinder(0.5f, 1.0f, 24, true);
            return b.Build("Cylinder");
        case PrimitiveType::Plane:
            // Half-axes of 5 make the plane 10 units wide, with one cell per unit: 121 vertices
            // and 200 triangles.
            b.Face({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0}, 10);
            return b.Build("Plane");
        case PrimitiveType::Quad:
            b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            return b.Build("Quad");
    }
    return b.Build("Empty");
}

// Callers all get the same object, so a change made through one pointer shows everywhere; use
// CreatePrimitive for a mesh to edit.
std::shared_ptr<Mesh> Mesh::GetPrimitive(PrimitiveType type) {
    static std::shared_ptr<Mesh> cache[6];
    auto i = static_cast<size_t>(type);
    // The cache has one slot per PrimitiveType value and must grow with the enum. A negative value
    // turns into a huge size_t and is caught here too.
    if (i >= 6) return nullptr;
    if (!cache[i]) cache[i] = CreatePrimitive(type);
    return cache[i];
}

namespace {

// The match is exact and case-sensitive; out is left untouched when it fails.
bool ParsePrimitive(const std::string& name, PrimitiveType& out) {
    static const std::pair<const char*, PrimitiveType> names[] = {
        {"Sphere", PrimitiveType::Sphere},     {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder}, {"Cube", PrimitiveType::Cube},
        {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad}};
    for (const auto& [n, t] : names)
        if (name == n) {
            out = t;
            return true;
        }
    return false;
}

template <int N>
bool ReadVectors(const Value* arr, std::vector<glm::vec<N, float>>& out, std::string& error,
                 const char* key) {
    // A missing key counts as success and leaves the list empty, so Validate can fill in normals
    // and UVs. On a failure below, out may already hold the earlier items.
    if (!arr) return true;
    if (!arr->IsArray()) {
        error = std::string("'") + key + "' is not an array";
        return false;
    }
    for (const Value& item : arr->Items()) {
        if (!item.IsArray() || item.Size() != N) {
            error = std::string("'") + key + "' holds an item that is not " + std::to_string(N) + " numbers";
            return false;
        }
        glm::vec<N, float> x;
        for (int k = 0; k < N; ++k) {
            if (!item.At(k).IsNumber()) {
                error = std::string("'") + key + "' holds a non-number";
                return false;
            }
            x[k] = static_cast<float>(item.At(k).AsDouble());
        }
        out.push_back(x);
    }
    return true;
}

// Checks only the form of the values; whether they lie within the vertex count is left to
// Validate, which mends rather than rejects.
bool ReadIndices(const Value& arr, std::vector<uint32_t>& out, std::string& error) {
    if (!arr.IsArray()) {
        error = "index list is not an array";
        return false;
    }
    for (const Value& i : arr.Items()) {
        if (!i.IsIntegral() || i.AsInt() < 0) {
            error = "index list holds a value that is not a non-negative integer";
            return false;
        }
        out.push_back(static_cast<uint32_t>(i.AsInt()));
    }
    return true;
}

bool ReadSkin(const Value& doc, std::vector<std::string>& names, std::vector<glm::mat4>& binds,
              std::vector<uint16_t>& indices, std::string& error) {
    const Value* n = doc.Find("boneNames");
    if (!n) return true;
    if (!n->IsArray()) {
        error = "'boneNames' is not an array";
        return false;
    }
    // A name that is not a string still takes a slot as an empty one, because bones and bind poses
    // refer to names by position.
    for (const Value& v : n->Items()) names.push_back(v.IsString() ? v.AsString() : std::string());
    if (const Value* b = doc.Find("bindPoses")) {
        for (const Value& m : b->IsArray() ? b->Items() : std::vector<Value>{}) {
            if (!m.IsArray() || m.Size() != 16) {
                error = "'bindPoses' holds an item that is not 16 numbers";
                return false;
            }
            glm::mat4 x(1);
            // glm matrices are indexed by column first: number 13 goes to x[3][1], the y
            // translation. An entry that is not a number becomes 0.
            for (int k = 0; k < 16; ++k) x[k / 4][k % 4] = m.At(k).IsNumber() ? static_cast<float>(m.At(k).AsDouble()) : 0.0f;
            binds.push_back(x);
        }
    }
    std::vector<uint32_t> raw;
    if (const Value* i = doc.Find("bones"))
        if (!ReadIndices(*i, raw, error)) return false;
    // Clamped rather than just cast: 65536 would wrap round to bone 0 unnoticed, while 65535 is
    // past the end of a shorter name list, so Validate resets it and reports the mend.
    for (uint32_t r : raw) indices.push_back(static_cast<uint16_t>(std::min<uint32_t>(r, 0xFFFF)));
    return true;
}

std::shared_ptr<Mesh> ReadMeshFile(const std::string& address, std::string& error) {
    Value doc;
    if (!ContentDatabase::Get().ReadJson(address, doc, error)) return nullptr;
    if (!doc.IsObject()) {
        error = address + ": not a JSON object";
        return nullptr;
    }
    std::vector<glm::vec3> verts, norms;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    if (!ReadVectors<3>(doc.Find("vertices"), verts, error, "vertices") ||
        !ReadVectors<3>(doc.Find("normals"), norms, error, "normals") ||
        !ReadVectors<2>(doc.Find("uv"), uvs, error, "uv") ||
        !ReadVectors<4>(doc.Find("colors"), colors, error, "colors")) {
        error = address + ": " + error;
        return nullptr;
    }
    std::vector<std::vector<uint32_t>> lists;
    if (const Value* subs = doc.Find("subMeshes")) {
        for (const Value& s : subs->IsArray() ? subs->Items() : std::vector<Value>{}) {
            lists.emplace_back();
            // The loop only stops here; the failure is carried by the error text, which is tested
            // once all the index forms have been read.
            if (!ReadIndices(s, lists.back(), error)) break;
        }
        if (!subs->IsArray()) error = "'subMeshes' is not an array";
    } else if (const Value* tris = doc.Find("triangles")) {
        lists.emplace_back();
        ReadIndices(*tris, lists.back(), error);
    } else {
        error = "no 'triangles' or 'subMeshes'";
    }
    // Non-empty text is the failure signal, so the caller has to pass in an empty string.
    if (!error.empty()) {
        error = address + ": " + error;
        return nullptr;
    }
    std::vector<std::string> boneNames;
    std::vector<glm::mat4> bindPoses;
    std::vector<uint16_t> boneIndices;
    if (!ReadSkin(doc, boneNames, bindPoses, boneIndices, error)) {
        error = address + ": " + error;
        return nullptr;
    }
    auto m = std::make_shared<Mesh>();
    m->name = address;
    m->SetVertices(std::move(verts));
    m->SetNormals(std::move(norms));
    m->SetUVs(std::move(uvs));
    m->SetColors(std::move(colors));
    m->SetSubMeshes(lists);
    // Skipped without names, so the mesh stays rigid: IsSkinned looks at the names alone.
    if (!boneNames.empty()) m->SetBones(std::move(boneIndices), std::move(boneNames), std::move(bindPoses));
    if (!m->Validate())
        GT_LOG_WARNING(address << ": mesh mended (indices past the vertices or short attribute lists)");
    return m;
}

}  // namespace

namespace {
// A static inside the function is built on first use, so Load works even when called during the
// start-up of other statics.
std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& LoadedMeshes() {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    return cache;
}
}  // namespace

void Mesh::Unload(const std::string& address) {
    LoadedMeshes().erase(address);
}

size_t Mesh::UnloadUnused() {
    // A count of 1 means the cache entry is the last holder.
    return std::erase_if(LoadedMeshes(), [](const auto& entry) { return entry.second.use_count() == 1; });
}

void Mesh::UploadMeshData(bool markNoLongerReadable) {
    // Has to come before the arrays are emptied, since the backend is given the mesh itself. Bone
    // data, like the sub-mesh ranges, stays on the CPU.
    if (RenderBackend* b = detail::ActiveBackend()) b->UploadMesh(*this);
    if (!markNoLongerReadable) return;
    readable_ = false;
    // The device keeps what it was given: the version stays, so nothing uploads the empty arrays.
    vertices_ = {};
    normals_ = {};
    uvs_ = {};
    colors_ = {};
    indices_ = {};
}

std::shared_ptr<Mesh> Mesh::Load(const std::string& address) {
    PrimitiveType prim;
    // Primitive names win over content addresses, so a mesh file whose address is exactly "Cube"
    // cannot be reached.
    if (ParsePrimitive(address, prim)) return GetPrimitive(prim);
    auto& cache = LoadedMeshes();
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    std::string error;
    std::shared_ptr<Mesh> m = ReadMeshFile(address, error);
    if (!m) {
        GT_LOG_ERROR("mesh '" << address << "': " << error << "; drawing a placeholder cube");
        // Built separately from GetPrimitive's cube, so that setting placeholder_ does not mark
        // the ordinary cube as well.
        static std::shared_ptr<Mesh> placeholder = [] {
            auto p = CreatePrimitive(PrimitiveType::Cube);
            p->name = "placeholder";
            p->placeholder_ = true;
            return p;
        }();
        m = placeholder;
    }
    // Failures are cached too: the error is logged once and the file is not tried again until
    // Unload forgets the address.
    cache[address] = m;
    return m;
}

std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes) {
    std::vector<glm::vec3> verts, norms;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::vector<uint32_t>> lists;
    // Decided before any vertex is copied, because the colour list must match the vertices one to
    // one: if one part has colours, the parts without them are filled with white.
    bool anyColors = false;
    for (const auto& p : parts)
        if (p.mesh && !p.mesh->Colors().empty()) anyColors = true;
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        // Shifts the part's indices past the vertices already gathered: after a 24-vertex cube,
        // index 0 of the next part becomes 24.
        const uint32_t base = static_cast<uint32_t>(verts.size());
        // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
        // turns (1, 1, 0) into (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.transform)));
        // Copies the part's vertices in full even when subMeshIndex picks a single range, so its
        // indices need no renumbering beyond base.
        for (size_t i = 0; i < m.Vertices().size(); ++i) {
            verts.push_back(glm::vec3(p.transform * glm::vec4(m.Vertices()[i], 1)));
            norms.push_back(i < m.Normals().size() ? math::Normalize(normalMatrix * m.Normals()[i])
                                                   : glm::vec3(0, 1, 0));
            uvs.push_back(i < m.UVs().size() ? m.UVs()[i] : glm::vec2(0));
            if (anyColors) colors.push_back(i < m.Colors().size() ? m.Colors()[i] : glm::vec4(1));
        }
        // A mirroring transform turns the winding inside out; swap to keep the front.
        const bool flip = glm::determinant(glm::mat3(p.transform)) < 0;
        for (int s = 0; s < m.SubMeshCount(); ++s) {
            if (p.subMeshIndex >= 0 && s != p.subMeshIndex) continue;
            // When merging, only the first range opens a list and the rest append to it; otherwise
            // each range, even an empty one, opens its own.
            if (!mergeSubMeshes || lists.empty()) lists.emplace_back();
            auto tri = m.GetTriangles(s);
            for (size_t i = 0; i + 2 < tri.size(); i += 3) {
                lists.back().push_back(base + tri[i]);
                lists.back().push_back(base + tri[i + (flip ? 2 : 1)]);
                lists.back().push_back(base + tri[i + (flip ? 1 : 2)]);
            }
        }
    }
    auto out = std::make_shared<Mesh>();
    out->name = "Combined Mesh";
    // Bounds are computed here from the transformed positions. Bones are not carried over, so the
    // result is rigid even when the parts were skinned.
    out->SetVertices(std::move(verts));
    out->SetNormals(std::move(norms));
    out->SetUVs(std::move(uvs));
    out->SetColors(std::move(colors));
    out->SetSubMeshes(lists);
    return out;
}

}  // namespace engine
