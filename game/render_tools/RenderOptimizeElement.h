#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Geometry.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Transform;
}  // namespace engine

// The range of one distinct mesh inside the source mesh; its indices count from vStart.
struct RenderMesh {
    GT_RECORD(RenderMesh)
public:
    int32_t vStart = 0, vCount = 0, iStart = 0, iCount = 0;
};

// Every place where one distinct mesh stands.
struct RenderList {
    GT_RECORD(RenderList)
public:
    int32_t meshId = 0;
    std::vector<engine::Ref<engine::Transform>> transforms;
};

enum class RenderOptimizeMode {
    Static_Once = 0,
    Static = 1,
    Dynamic = 2,
    Static_Engine = 3,
    Dynamic_Instancing = 4
};

// Baked collision of one combined mesh: world positions and triangles, degenerate ones dropped.
struct BakedCollision {
    std::vector<glm::vec3> vertices;
    std::vector<int32_t> triangles;
};

// One region: many placed copies of a few static meshes become one world-space mesh with a
// sub-mesh per copy, each copy's renderer drawing its own sub-mesh.
class RenderOptimizeElement : public engine::Component {
    GT_TYPE(RenderOptimizeElement, engine::Component)
public:
#pragma pack(push, 1)
    // The source vertex: 24 bytes.
    struct VertexData {
        float position[3];
        int8_t normX, normY, normZ, normW;
        uint8_t tangent[4];
        int16_t uvX, uvY;

        glm::vec3 Normal() const { return glm::vec3(normX, normY, normZ) / 127.0f; }
        void SetNormal(const glm::vec3& n);
        glm::vec4 Tangent() const {
            return glm::vec4(tangent[0], tangent[1], tangent[2], tangent[3]) / 255.0f;
        }
        void SetTangent(const glm::vec4& t);
        glm::vec2 UV0() const { return glm::vec2(uvX, uvY) / 32767.0f; }
        void SetUV0(const glm::vec2& uv);
    };
    // The combined vertex: 24 bytes, 16-bit normal and texture coordinate.
    struct VertexIngameData {
        float position[3];
        int16_t normX, normY, normZ, normW;
        int16_t uv0X, uv0Y;

        void SetNormal(const glm::vec3& n);
        glm::vec3 Normal() const { return glm::vec3(normX, normY, normZ) / 32767.0f; }
        void SetUV0(const glm::vec2& uv);
        glm::vec2 UV0() const { return glm::vec2(uv0X, uv0Y) / 32767.0f; }
    };
#pragma pack(pop)

    struct StaticBatchingSettings {
        GT_RECORD(StaticBatchingSettings)
    public:
        std::shared_ptr<engine::Material> shareMaterial;
    };

    struct StaticRenderElement {
        int32_t meshId = 0;
        glm::mat4 matrix4x4{1};
        engine::Bounds bounds;
        int32_t vStart = 0, vCount = 0, iStart = 0, iCount = 0, vOffset = 0;
    };

    // One copy's range in the combined mesh.
    struct SubMeshDescriptor {
        int32_t indexStart = 0, indexCount = 0, baseVertex = 0, firstVertex = 0, vertexCount = 0;
        engine::Bounds bounds;
    };
    struct CopyPlacement {
        int32_t meshId = 0;
        glm::mat4 matrix{1};
    };
    struct CombinedMesh {
        std::vector<VertexIngameData> vertices;
        std::vector<int32_t> indices;
        std::vector<SubMeshDescriptor> subMeshes;
        // Per copy: its sub-mesh, or -1 when it was skipped.
        std::vector<int32_t> copySubMesh;
    };

    // The combine maths: copies in order, positions and normals to world space. Copies whose
    // meshId or range does not fit the source are logged and skipped.
    static void RenderAsStaticBatching(const std::vector<VertexData>& inputVerts,
                                       const std::vector<int32_t>& inputIndices,
                                       const std::vector<RenderMesh>& renderMeshes,
                                       const std::vector<CopyPlacement>& copies, CombinedMesh& out);
    // Packs an engine mesh into the source layout.
    static std::vector<VertexData> PackVertices(const engine::Mesh& mesh);
    // Collision data of one combined mesh; safe to run on a worker thread.
    static void BakeCollision(const engine::Mesh& mesh, BakedCollision& out);

    // Content: the source mesh address (a mesh file or a primitive name).
    std::string finalMesh;
    std::vector<RenderMesh> renderMeshes;
    std::vector<RenderList> renderList;
    RenderOptimizeMode renderMode = RenderOptimizeMode::Static_Once;
    StaticBatchingSettings staticBatchingSettings;
    std::vector<StaticRenderElement> staticRenders;

    // A source mesh built at run time instead of finalMesh.
    void SetSourceMesh(std::shared_ptr<engine::Mesh> mesh) {
        source_ = std::move(mesh);
    }

    void Initialize();
    void CollectBakeMeshes(std::vector<const engine::Mesh*>& meshes) const;
    // Attaches the baked collision as a mesh collider and names the combined mesh.
    void CompleteBakeMeshes(BakedCollision&& collision);
    void BakeStaticRenderer();

    bool IsInited() const {
        return isInited_;
    }
    const std::shared_ptr<engine::Mesh>& GetRenderMesh() const {
        return renderMesh;
    }
    const std::vector<SubMeshDescriptor>& SubMeshes() const {
        return subMeshes_;
    }

private:
    std::shared_ptr<engine::Mesh> LoadSource();
    std::vector<CopyPlacement> Placements(std::vector<engine::Transform*>* placed) const;

    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::shared_ptr<engine::Mesh> renderMesh;
    std::shared_ptr<engine::Mesh> source_;
    std::vector<SubMeshDescriptor> subMeshes_;
    bool isInited_ = false;
};
