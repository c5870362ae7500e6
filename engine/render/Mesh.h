#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Geometry.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// A range of the index list drawn with one material.
struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

// Triangle meshes: positions, normals, UVs, vertex colours and index ranges (sub-meshes).
// Triangles wind clockwise seen from the front, as in Unity.
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<glm::vec3>& Normals() const { return normals_; }
    const std::vector<glm::vec2>& UVs() const { return uvs_; }
    const std::vector<glm::vec4>& Colors() const { return colors_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    const std::vector<SubMesh>& SubMeshes() const { return subMeshes_; }
    // Skinning: each vertex follows one bone (an index into BoneNames); a bone's bind pose is its
    // matrix in mesh space when the mesh was modelled. Empty for a rigid mesh.
    const std::vector<uint16_t>& BoneIndices() const { return boneIndices_; }
    const std::vector<std::string>& BoneNames() const { return boneNames_; }
    const std::vector<glm::mat4>& BindPoses() const { return bindPoses_; }
    bool IsSkinned() const { return !boneNames_.empty(); }
    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // The indices of one sub-mesh; empty when out of range.
    std::vector<uint32_t> GetTriangles(int subMesh) const;

    void SetVertices(std::vector<glm::vec3> v);
    void SetNormals(std::vector<glm::vec3> n);
    void SetUVs(std::vector<glm::vec2> uv);
    void SetColors(std::vector<glm::vec4> c);
    // Bind poses default to the identity when fewer than names.
    void SetBones(std::vector<uint16_t> indices, std::vector<std::string> names, std::vector<glm::mat4> bindPoses);
    // One sub-mesh with all indices.
    void SetTriangles(std::vector<uint32_t> indices);
    // Replaces the index list with one range per list.
    void SetSubMeshes(const std::vector<std::vector<uint32_t>>& lists);
    void Clear();

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return bounds_; }
    uint64_t Version() const { return version_; }
    size_t TriangleCount() const { return indices_.size() / 3; }
    // Drops indices past the vertex count and pads missing normals, UVs and colours; returns
    // false when something had to be mended.
    bool Validate();

    // Unity's primitive shapes: a unit cube, a sphere of diameter 1, a capsule and cylinder 2
    // high of radius 0.5, a 10x10 plane facing +Y and a unit quad facing -Z.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // The shared instance of a primitive.
    static std::shared_ptr<Mesh> GetPrimitive(PrimitiveType type);
    // "Cube", "Sphere"... name a primitive; anything else is a content address of a mesh file
    // ({"vertices": [[x,y,z]...], "normals", "uv", "colors", "triangles" or "subMeshes", and for a
    // skinned mesh "boneNames", "bindPoses" as 16 numbers column by column, "bones" one per vertex). A missing
    // or broken file logs one line and returns a placeholder cube. Cached by address.
    static std::shared_ptr<Mesh> Load(const std::string& address);
    // Forgets a loaded mesh: the next Load reads the file again; holders keep their copy.
    static void Unload(const std::string& address);
    // Forgets every loaded mesh nothing else holds; returns how many went.
    static size_t UnloadUnused();
    bool IsPlaceholder() const { return placeholder_; }

    // Puts the mesh on the graphics device; with markNoLongerReadable the CPU copy of vertices and
    // indices goes too (sub-mesh ranges and bounds stay); such a mesh is not changed again.
    void UploadMeshData(bool markNoLongerReadable);
    bool IsReadable() const { return readable_; }

private:
    friend class MeshBuilder;
    void Touch() { ++version_; }

    std::vector<glm::vec3> vertices_, normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec4> colors_;
    std::vector<uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    std::vector<uint16_t> boneIndices_;
    std::vector<std::string> boneNames_;
    std::vector<glm::mat4> bindPoses_;
    Bounds bounds_;
    uint64_t version_ = 1;
    bool placeholder_ = false;
    bool readable_ = true;
};

struct CombineInstance {
    std::shared_ptr<Mesh> mesh;
    int subMeshIndex = -1;  // -1: every sub-mesh
    glm::mat4 transform{1};
};

// Bakes meshes into one, transformed. Each instance's sub-meshes become sub-meshes of the result
// in order (its sub-mesh ranges), or one range with mergeSubMeshes.
std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = false);

}  // namespace engine
