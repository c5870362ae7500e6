#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class Texture2D;
class Transform;

// Draws one skinned mesh with one material in a single draw: each vertex follows the bone its
// mesh names, found by name under `rootBone` (this object's parent when unset). The mesh is
// modelled in the root's space, so a bone the rig lacks is bound to the root (logged once) and
// its vertices keep their rest place. Skinning runs in the vertex shader; the mesh and material
// stay shared, so bodies of one look differ only by bone matrices and the palette texture.
class SkinnedMeshRenderer : public Renderer {
    GT_TYPE(SkinnedMeshRenderer, Renderer)
public:
    static constexpr int kMaxBones = 32;

    std::string mesh;  // a mesh file address
    Ref<Transform> rootBone;
    // A texture address drawn as the material's main texture through this renderer's property
    // block (a look's colours); empty keeps the material's.
    std::string palette;

    std::shared_ptr<Mesh> GetSharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    // False when the texture does not load (its loader logs that once; the old palette stays).
    bool SetPalette(const std::string& address);

    // The transforms the mesh's bones follow, by mesh bone index (binding on first use).
    const std::vector<Transform*>& Bones();
    // Where bone i's vertices are drawn from their rest place, in this renderer's space.
    const std::vector<glm::mat4>& ComputeSkinMatrices();
    // The rest mesh deformed as it would be drawn, in this renderer's space (tests, tools).
    std::vector<glm::vec3> SkinnedVertices();
    // Binds the bones again (after the rig changed).
    void Rebind();

    bool GetWorldBounds(Bounds& out) const override;
    void CollectDraws(const Camera& camera, std::vector<RenderItem>& out) override;

protected:
    void Awake() override;

private:
    Transform* Root() const;
    void EnsureBound();

    mutable std::shared_ptr<Mesh> mesh_;
    mutable std::string loadedAddress_;
    std::string appliedPalette_;
    const Mesh* boundMesh_ = nullptr;
    std::vector<Transform*> boneTransforms_;
    std::vector<Ref<Transform>> boneRefs_;
    std::vector<glm::mat4> inverseBinds_;
    std::vector<glm::mat4> skin_;
};

}  // namespace engine
