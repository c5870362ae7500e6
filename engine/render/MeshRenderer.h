#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

// Draws its object's MeshFilter mesh: sub-mesh i with material slot i (the last slot for the rest).
// Renderers sharing mesh and material are drawn instanced.
class MeshRenderer : public Renderer {
    GT_TYPE(MeshRenderer, Renderer)
public:
    bool GetWorldBounds(Bounds& out) const override;
    void CollectDraws(const Camera& camera, std::vector<RenderItem>& out) override;

private:
    MeshFilter* Filter() const;
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
