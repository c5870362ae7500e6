#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Shader.h"

namespace engine {

// Per-renderer overrides of material properties, set without copying the material. A renderer
// keeps its own copy: read it with Renderer::GetPropertyBlock, change it, write it back with
// SetPropertyBlock. A block that only sets _Color keeps the renderer instanced.
class MaterialPropertyBlock {
public:
    void Clear() { sheet_.Clear(); }
    bool IsEmpty() const { return sheet_.Empty(); }

    void SetFloat(int id, float v) { sheet_.SetFloat(id, v); }
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetColor(int id, const Color& c) { sheet_.SetVector(id, c.ToVec4()); }
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetVector(int id, const glm::vec4& v) { sheet_.SetVector(id, v); }
    void SetVector(std::string_view name, const glm::vec4& v) { SetVector(Shader::PropertyToID(name), v); }
    void SetTexture(int id, std::shared_ptr<Texture> t) { sheet_.SetTexture(id, std::move(t)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }

    // Zero / clear / null when the block does not set the property.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    glm::vec4 GetVector(int id) const;
    glm::vec4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    std::shared_ptr<Texture> GetTexture(int id) const { return sheet_.GetTexture(id); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    bool HasProperty(int id) const { return sheet_.Has(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    // True when nothing but _Color is set: such renderers still share instanced draws.
    bool OnlyColor() const;
    const PropertySheet& Properties() const { return sheet_; }
    bool operator==(const MaterialPropertyBlock& o) const { return sheet_ == o.sheet_; }

private:
    PropertySheet sheet_;
};

}  // namespace engine
