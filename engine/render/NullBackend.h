#pragma once
#include <map>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing; keeps this frame's draws and each target's clear colour so tests can look.
// Reading a target back gives its clear colour.
class NullBackend : public RenderBackend {
public:
    struct DrawRecord {
        const Mesh* mesh;
        int subMesh;
        const Material* material;
        int instances;
        int subMeshCount = 1;
        StencilState stencil;  // the material's, at the draw
        int bones = 0;         // bone matrices of a skinned draw
    };

    bool IsNull() const override { return true; }
    std::string Describe() const override { return "null"; }
    void BeginFrame(int width, int height) override;
    void BeginView(const ViewState& view) override;
    void DrawSubMeshes(const Mesh& mesh, int firstSubMesh, int subMeshCount, const Material& material,
                       const MaterialPropertyBlock* block, const InstanceData* instances, int count) override;
    void DrawSkinned(const Mesh& mesh, int subMesh, const Material& material, const MaterialPropertyBlock* block,
                     const InstanceData& instance, const glm::mat4* bones, int boneCount) override;
    void Present(int, int) override {}
    bool ReadPixels(const RenderTexture* source, int& width, int& height, std::vector<Color32>& out) override;
    void Blit(const Texture* src, RenderTexture* dst, const Material* material) override;
    void ReleaseMesh(const Mesh*) override {}
    void ReleaseTexture(const Texture* texture) override;

    const std::vector<DrawRecord>& Draws() const { return draws_; }
    const std::vector<ViewState>& Views() const { return views_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<DrawRecord> draws_;
    std::vector<ViewState> views_;
    std::map<const Texture*, Color32> clears_;  // null key: the screen target
};

}  // namespace engine
