#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/render/Image.h"

namespace engine {

class Mesh;
class Material;
class MaterialPropertyBlock;
class Texture;
class RenderTexture;
enum class CameraClearFlags;

// One instance of a draw: model matrix and colour tint (the material or property-block _Color).
struct InstanceData {
    glm::mat4 model{1};
    glm::vec4 color{1};
};

struct PointLightData {
    glm::vec3 position{0};
    float range = 10;
    glm::vec3 color{0};
};

// What a camera view needs: matrices, where it draws and what it clears, the lights and fog.
struct ViewState {
    glm::mat4 view{1}, projection{1};
    glm::vec3 cameraPosition{0};
    RenderTexture* target = nullptr;  // null: the screen target
    int x = 0, y = 0, width = 0, height = 0;
    CameraClearFlags clearFlags{};
    Color background;
    glm::vec3 lightDirection{0, -1, 0};  // where the directional light travels
    glm::vec3 lightColor{0};
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 300;
    Color skyTop, skyHorizon, skyBottom;
    std::vector<PointLightData> pointLights;
};

// The drawing API the RenderSystem talks to. The GL backend draws; the null backend only
// remembers enough for tests. Culling, sorting and batching happen above it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsNull() const = 0;
    virtual std::string Describe() const = 0;
    // The screen target for this frame (the render resolution).
    virtual void BeginFrame(int width, int height) = 0;
    virtual void BeginView(const ViewState& view) = 0;
    void Draw(const Mesh& mesh, int subMesh, const Material& material, const MaterialPropertyBlock* block,
              const InstanceData* instances, int count) {
        DrawSubMeshes(mesh, subMesh, 1, material, block, instances, count);
    }
    // One call for a run of sub-meshes that lie back to back in the index list (a static batch's
    // visible copies); a run that is not contiguous is drawn range by range.
    virtual void DrawSubMeshes(const Mesh& mesh, int firstSubMesh, int subMeshCount, const Material& material,
                               const MaterialPropertyBlock* block, const InstanceData* instances,
                               int count) = 0;
    // One skinned mesh: vertex v drawn at model * bones[boneIndex(v)] * v. A backend that cannot
    // skin draws the rest mesh.
    virtual void DrawSkinned(const Mesh& mesh, int subMesh, const Material& material,
                             const MaterialPropertyBlock* block, const InstanceData& instance,
                             const glm::mat4* bones, int boneCount) {
        Draw(mesh, subMesh, material, block, &instance, 1);
    }
    // Shows the screen target in the window (scaled to its size).
    virtual void Present(int windowWidth, int windowHeight) = 0;
    // Reads the screen target (null) or a render texture; rows bottom up.
    virtual bool ReadPixels(const RenderTexture* source, int& width, int& height,
                            std::vector<Color32>& out) = 0;
    // Draws src over all of dst (null: the screen target) through a material (null: a copy).
    virtual void Blit(const Texture* src, RenderTexture* dst, const Material* material) = 0;
    // Puts the mesh on the device now, so its CPU copy may go; the null backend keeps nothing.
    virtual void UploadMesh(const Mesh& mesh) {}
    virtual void ReleaseMesh(const Mesh* mesh) = 0;
    virtual void ReleaseTexture(const Texture* texture) = 0;
};

std::unique_ptr<RenderBackend> CreateNullBackend();
// Needs a current OpenGL 3.3 core context; null with the reason otherwise.
std::unique_ptr<RenderBackend> CreateGLBackend(std::string& error);

namespace detail {
// The backend of the running RenderSystem, or null.
RenderBackend* ActiveBackend();
void SetActiveBackend(RenderBackend* backend);
}  // namespace detail

}  // namespace engine
