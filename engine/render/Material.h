#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

// The stencil test of a material (UI masks), in the usual numbering. comp: 0 off, 1 never,
// 2 less, 3 equal, 4 less-equal, 5 greater, 6 not equal, 7 greater-equal, 8 always; op on a pass:
// 0 keep, 1 zero, 2 replace; colorMask: 15 writes all channels, 0 none (a hidden mask graphic).
struct StencilState {
    int ref = 0, comp = 0, op = 0, colorMask = 15;
    bool operator==(const StencilState&) const = default;
};

// A shader and its property values. Shared between renderers (sharedMaterial) or copied per
// renderer (Renderer::GetMaterial). As a data asset its fields are the common properties:
//   {"type": "Material", "fields": {"shader": "Gridtown/Lit", "color": [1,0,0,1],
//    "mainTexture": "textures/Brick.png", "metallic": 0, "glossiness": 0.5}}
// Unread properties take the shader defaults (white _Color, _Brightness and _Saturation 1,
// _Glossiness 0.5, everything else 0).
class Material : public Asset {
    GT_TYPE(Material, Asset)
public:
    Material();
    explicit Material(const Shader* shader);
    // A copy of another material's shader and values (a new instance id).
    static std::shared_ptr<Material> Clone(const Material& source);

    const Shader* GetShader() const { return shader_; }
    void SetShader(const Shader* s);
    int RenderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->RenderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool enableInstancing = true;

    void SetFloat(int id, float v) { sheet_.SetFloat(id, v); }
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    // Integer properties are floats underneath, as shaders read them.
    void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }
    void SetInt(std::string_view name, int v) { SetInt(Shader::PropertyToID(name), v); }
    int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    StencilState Stencil() const;
    void SetColor(int id, const Color& c) { sheet_.SetVector(id, c.ToVec4()); }
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    void SetVector(int id, const glm::vec4& v) { sheet_.SetVector(id, v); }
    void SetVector(std::string_view name, const glm::vec4& v) { SetVector(Shader::PropertyToID(name), v); }
    glm::vec4 GetVector(int id) const;
    glm::vec4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    void SetTexture(int id, std::shared_ptr<Texture> t) { sheet_.SetTexture(id, std::move(t)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    std::shared_ptr<Texture> GetTexture(int id) const { return sheet_.GetTexture(id); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(Shader::PropertyToID(name));
    }
    bool HasProperty(int id) const { return sheet_.Has(id); }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

    // Shorthands for _Color and _MainTex.
    Color GetMainColor() const { return GetColor(ShaderIds::Color); }
    void SetMainColor(const Color& c) { SetColor(ShaderIds::Color, c); }
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture(ShaderIds::MainTex); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(ShaderIds::MainTex, std::move(t)); }

    const PropertySheet& Properties() const { return sheet_; }
    // The value a shader reads when neither material nor block sets it.
    static glm::vec4 DefaultValue(int id);

    void OnLoaded() override;

    // Content fields, applied to the properties once the asset is read.
    std::string shaderName = "Gridtown/Lit";
    Color color = Color::White();
    std::string mainTexture;
    float metallic = 0, glossiness = 0.5f;
    int renderQueueField = -1;

private:
    const Shader* shader_;
    int renderQueue_ = -1;
    PropertySheet sheet_;
};

}  // namespace engine
