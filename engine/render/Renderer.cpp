/*
 * Keeps the list of enabled renderers and manages each one's materials, property overrides and
 * visibility stamp. OnEnable and OnDisable maintain the list, which RenderSystem walks for each
 * camera. GetMaterial and GetMaterials swap shared entries for clones inside sharedMaterials and
 * note that in ownCopy_, so MaterialForSlot finds the copy without knowing about it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

GT_DEFINE_TYPE(Renderer, "Renderer") {
    t.Field("materials", &Renderer::sharedMaterials);
    t.Field("sortingOrder", &Renderer::sortingOrder);
}

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

const std::vector<Renderer*>& Renderer::ActiveRenderers() {
    return Registry();
}

void Renderer::OnEnable() {
    // SIZE_MAX means not listed, so enabling twice adds no second entry.
    if (registryIndex_ != SIZE_MAX) return;
    registryIndex_ = Registry().size();
    Registry().push_back(this);
}

// Moves the last entry into the freed place, so removal is quick but the order changes: with A, B,
// C, disabling A leaves C, B. The index is reset last because this renderer may itself be the last
// entry.
void Renderer::OnDisable() {
    if (registryIndex_ == SIZE_MAX) return;
    auto& list = Registry();
    Renderer* last = list.back();
    list[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    list.pop_back();
    registryIndex_ = SIZE_MAX;
}

void Renderer::OnDestroy() {
    OnDisable();
}

std::shared_ptr<Material> Renderer::GetSharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(m);
    // The slot holds a shared material again, so the next GetMaterial must clone it.
    if (!ownCopy_.empty()) ownCopy_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    sharedMaterials = std::move(m);
    ownCopy_.clear();
}

Material* Renderer::GetMaterial() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
    // sharedMaterials is public and may have changed length; slots added here start as not owned.
    ownCopy_.resize(sharedMaterials.size(), false);
    if (!ownCopy_[0]) {
        const Material* src = sharedMaterials[0] ? sharedMaterials[0].get() : MissingMaterial();
        sharedMaterials[0] = Material::Clone(*src);
        ownCopy_[0] = true;
    }
    return sharedMaterials[0].get();
}

std::vector<Material*> Renderer::GetMaterials() {
    ownCopy_.resize(sharedMaterials.size(), false);
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (!ownCopy_[i]) {
            const Material* src = sharedMaterials[i] ? sharedMaterials[i].get() : MissingMaterial();
            sharedMaterials[i] = Material::Clone(*src);
            ownCopy_[i] = true;
        }
        out.push_back(sharedMaterials[i].get());
    }
    return out;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
    hasBlock_ = !block.IsEmpty();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    if (hasBlock_)
        out = block_;
    else
        out.Clear();
}

bool Renderer::IsVisible() const {
    RenderSystem* rs = RenderSystem::Current();
    // Both frame numbers start at -1, so without the >= 0 test a renderer never drawn would count
    // as visible before the first frame.
    return rs && visibleFrame_ >= 0 && visibleFrame_ == rs->LastRenderedFrame();
}

const Material* Renderer::MaterialForSlot(size_t slot) const {
    if (slot < sharedMaterials.size() && sharedMaterials[slot]) return sharedMaterials[slot].get();
    return MissingMaterial();
}

// Built once and shared by the empty slots, which is why the getters above clone it before handing
// out a writable material.
const Material* Renderer::MissingMaterial() {
    static std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>(Shader::Get(ShaderKind::Unlit));
        mat->SetName("missing");
        mat->SetMainColor(Color(1, 0, 1, 1));
        return mat;
    }();
    return m.get();
}

}  // namespace engine
