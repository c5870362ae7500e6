#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Geometry.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Renderer;

// One mesh range to draw with one material, as renderers hand them to the RenderSystem.
struct RenderItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    glm::mat4 model{1};
    float distance = 0;  // from the camera, for sorting
    const Renderer* renderer = nullptr;
    // A skinned draw's bone matrices (the renderer's, valid for this frame); such items are
    // never instanced.
    const glm::mat4* bones = nullptr;
    int boneCount = 0;
};

// Base of everything drawn. Shared materials are used as they are; GetMaterial makes the
// renderer's own copy the first time (and from then on that copy is its material). The enable
// flag is the component's; the layer is its object's.
class Renderer : public Component {
    GT_TYPE(Renderer, Component)
public:
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;

    std::shared_ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of the first / every material (made on first call).
    Material* GetMaterial();
    std::vector<Material*> GetMaterials();

    // Copies the block in; an empty block removes the overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Copies the renderer's overrides out (cleared when it has none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return hasBlock_; }
    const MaterialPropertyBlock* PropertyBlock() const { return hasBlock_ ? &block_ : nullptr; }

    // Drawn by some camera in the last rendered frame.
    bool IsVisible() const;
    void MarkVisible(int64_t frame) const { visibleFrame_ = frame; }

    virtual bool GetWorldBounds(Bounds& out) const = 0;
    virtual void CollectDraws(const Camera& camera, std::vector<RenderItem>& out) = 0;

    // The material drawn for a slot; a magenta placeholder when the slot is empty.
    const Material* MaterialForSlot(size_t slot) const;
    static const Material* MissingMaterial();

    static const std::vector<Renderer*>& ActiveRenderers();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<bool> ownCopy_;
    MaterialPropertyBlock block_;
    bool hasBlock_ = false;
    mutable int64_t visibleFrame_ = -1;
    size_t registryIndex_ = SIZE_MAX;
};

}  // namespace engine
