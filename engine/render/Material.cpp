/*
 * Resolves what a material hands to a shader: a value stored in sheet_ wins, and DefaultValue
 * fills in when there is none. GetInt, GetColor and Stencil all go through those same two steps.
 * For a data asset the registered fields are read first and OnLoaded then copies them into the
 * shader pointer, queue and sheet, so changing color or metallic afterwards does not reach the
 * sheet by itself.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

GT_DEFINE_TYPE(Material, "Material") {
    t.Field("shader", &Material::shaderName);
    t.Field("color", &Material::color);
    t.Field("mainTexture", &Material::mainTexture);
    t.Field("metallic", &Material::metallic);
    t.Field("glossiness", &Material::glossiness);
    t.Field("renderQueue", &Material::renderQueueField);
    t.Field("enableInstancing", &Material::enableInstancing);
}

Material::Material() : shader_(Shader::Get(ShaderKind::Lit)) {}

Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Get(ShaderKind::Lit)) {}

// The live values sit in sheet_ and renderQueue_; content fields such as color and shaderName stay
// at their defaults in the clone.
std::shared_ptr<Material> Material::Clone(const Material& source) {
    auto m = std::make_shared<Material>(source.shader_);
    m->SetName(source.GetName() + " (Instance)");
    m->renderQueue_ = source.renderQueue_;
    m->enableInstancing = source.enableInstancing;
    m->sheet_ = source.sheet_;
    return m;
}

// Null is ignored and the old shader stays, because RenderQueue dereferences shader_ without a
// check.
void Material::SetShader(const Shader* s) {
    if (s) shader_ = s;
}

glm::vec4 Material::DefaultValue(int id) {
    if (id == ShaderIds::Color || id == ShaderIds::Brightness || id == ShaderIds::Saturation)
        return glm::vec4(1);
    if (id == ShaderIds::Glossiness) return glm::vec4(0.5f);
    if (id == ShaderIds::MainTexST) return glm::vec4(1, 1, 0, 0);
    if (id == ShaderIds::DecalPColor || id == ShaderIds::DecalSColor) return glm::vec4(1, 1, 1, 0);
    if (id == ShaderIds::Cutoff) return glm::vec4(0.5f);
    if (id == ShaderIds::ColorMask) return glm::vec4(15);
    return glm::vec4(0);
}

// An unset ColorMask falls back to 15 through DefaultValue, so a material that sets no stencil
// property gets the same state as a default StencilState.
StencilState Material::Stencil() const {
    StencilState s;
    s.ref = GetInt(ShaderIds::Stencil);
    s.comp = GetInt(ShaderIds::StencilComp);
    s.op = GetInt(ShaderIds::StencilOp);
    s.colorMask = GetInt(ShaderIds::ColorMask);
    return s;
}

float Material::GetFloat(int id) const {
    float f;
    return sheet_.GetFloat(id, f) ? f : DefaultValue(id).x;
}

glm::vec4 Material::GetVector(int id) const {
    glm::vec4 v;
    return sheet_.GetVector(id, v) ? v : DefaultValue(id);
}

Color Material::GetColor(int id) const {
    return Color(GetVector(id));
}

void Material::OnLoaded() {
    if (const Shader* s = Shader::Find(shaderName)) {
        shader_ = s;
    } else {
        GT_LOG_ERROR("material '" << Address() << "': no shader named '" << shaderName
                                  << "'; using Gridtown/Lit");
        shader_ = Shader::Get(ShaderKind::Lit);
    }
    // -1 means no override, so RenderQueue then asks the shader.
    renderQueue_ = renderQueueField;
    SetMainColor(color);
    SetFloat(ShaderIds::Metallic, metallic);
    SetFloat(ShaderIds::Glossiness, glossiness);
    if (!mainTexture.empty()) SetMainTexture(Texture2D::Load(mainTexture));
}

}  // namespace engine
