/*
 * Records draws and views instead of rendering, and models a target's whole image as one colour in
 * a map keyed by texture pointer. BeginFrame empties the records, BeginView and Blit update the
 * colours, and ReadPixels fills a buffer from them. The records hold raw mesh and material
 * pointers, so they must be read while those objects live.
 */
#include "engine/render/NullBackend.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace engine {

std::unique_ptr<RenderBackend> CreateNullBackend() {
    return std::make_unique<NullBackend>();
}

void NullBackend::BeginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    draws_.clear();
    views_.clear();
    // Only the screen entry is reset; render textures keep their colour from earlier frames.
    clears_[nullptr] = Color32{0, 0, 0, 255};
}

void NullBackend::BeginView(const ViewState& view) {
    views_.push_back(view);
    if (view.clearFlags == CameraClearFlags::SolidColor)
        clears_[view.target] = Color32::From(view.background);
    else if (view.clearFlags == CameraClearFlags::Skybox)
        clears_[view.target] = Color32::From(view.skyHorizon);
}

void NullBackend::DrawSubMeshes(const Mesh& mesh, int firstSubMesh, int subMeshCount,
                                const Material& material, const MaterialPropertyBlock*, const InstanceData*,
                                int count) {
    draws_.push_back({&mesh, firstSubMesh, &material, count, subMeshCount, material.Stencil()});
}

void NullBackend::DrawSkinned(const Mesh& mesh, int subMesh, const Material& material,
                              const MaterialPropertyBlock*, const InstanceData&, const glm::mat4*, int boneCount) {
    draws_.push_back({&mesh, subMesh, &material, 1, 1, material.Stencil(), boneCount});
}

bool NullBackend::ReadPixels(const RenderTexture* source, int& width, int& height,
                             std::vector<Color32>& out) {
    width = source ? source->Width() : width_;
    height = source ? source->Height() : height_;
    auto it = clears_.find(source);
    out.assign(static_cast<size_t>(width) * height, it != clears_.end() ? it->second : Color32{0, 0, 0, 0});
    return true;
}

void NullBackend::Blit(const Texture* src, RenderTexture* dst, const Material*) {
    // A source with no recorded colour counts as opaque white.
    auto it = clears_.find(src);
    clears_[dst] = it != clears_.end() ? it->second : Color32{255, 255, 255, 255};
}

void NullBackend::ReleaseTexture(const Texture* texture) {
    // Otherwise a new texture allocated at the same address would inherit this colour.
    clears_.erase(texture);
}

}  // namespace engine
