#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class Material;
class Texture;
class Texture2D;
class RenderTexture;
struct RenderItem;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // backend draws, an instanced batch counting once
    int instances = 0;  // mesh ranges drawn
    int64_t triangles = 0;
    int visibleRenderers = 0;
    int culledRenderers = 0;
};

// Draws the enabled cameras each frame (the World's render phase): culls renderers by layer mask,
// frustum and per-layer distance, sorts opaque draws by material and mesh (transparent ones back
// to front) and merges runs of the same mesh and material into instanced draws, and runs of
// back-to-back sub-meshes drawn with the same state into one draw. Cameras without a
// target draw into the screen target (the render resolution), which Present shows in the window
// and ReadScreen reads back.
class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Current();

    void OnRender() override;
    void RenderCamera(Camera& camera);

    RenderBackend& Backend() { return *backend_; }
    // Swaps the backend (the shell falls back to the null one before its GL context goes).
    void SetBackend(std::unique_ptr<RenderBackend> backend);

    // 0x0 (the default) follows the window size times the quality level's render scale.
    void SetFixedResolution(int width, int height);
    // The size cameras without a target draw at.
    static void ScreenTargetSize(int& width, int& height);

    bool instancingEnabled = true;
    // Adjacent sub-meshes of one mesh with the same material, block and matrix (a static batch's
    // visible copies) go in one draw.
    bool staticBatchMerging = true;
    const RenderStats& LastFrameStats() const { return last_; }
    int64_t LastRenderedFrame() const { return lastFrame_; }

    // The screen target as last drawn, rows bottom up (the null backend gives the clear colour).
    bool ReadScreen(Texture2D& out);
    bool SaveScreenshot(const std::string& path, std::string& error);
    void Present(int windowWidth, int windowHeight);

private:
    void DrawItems(std::vector<RenderItem>& items, const glm::vec3& cameraPosition);

    std::unique_ptr<RenderBackend> backend_;
    RenderStats current_, last_;
    int64_t lastFrame_ = -1;
    int fixedWidth_ = 0, fixedHeight_ = 0;
    bool inFrame_ = false;
    std::vector<RenderItem> items_;
    std::vector<InstanceData> instances_;
};

// Adds the render system to a world; a null backend when none is given.
RenderSystem* InstallRender(World& world, std::unique_ptr<RenderBackend> backend = nullptr);

class Graphics {
public:
    // Draws src over all of dst (null: the screen target) through the material (null: a copy);
    // src is the material's _MainTex.
    static void Blit(const Texture* src, RenderTexture* dst, const Material* material = nullptr);
};

}  // namespace engine
