/*
 * Turns a sprite into a four-vertex mesh and submits it as one draw item. GetWorldBounds and
 * CollectDraws both call Rebuild first, which compares the sprite, its pixel rectangle, the flips
 * and the colour with those of the last build and returns early when they match. That cached state
 * is mutable because both callers are const. An empty mesh stands for "no sprite", and both
 * callers then report nothing.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

GT_DEFINE_TYPE(SpriteRenderer, "SpriteRenderer") {
    t.Field("color", &SpriteRenderer::color);
    t.Field("flipX", &SpriteRenderer::flipX);
    t.Field("flipY", &SpriteRenderer::flipY);
    t.Field("texture", &SpriteRenderer::texture);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    // Size divides by this, so zero or a negative value falls back to 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

// Width and height must both be positive for `rect` to count; without a texture the result is a
// single pixel.
glm::vec4 Sprite::PixelRect() const {
    if (rect.z > 0 && rect.w > 0) return rect;
    return texture ? glm::vec4(0, 0, texture->Width(), texture->Height()) : glm::vec4(0, 0, 1, 1);
}

glm::vec2 Sprite::Size() const {
    glm::vec4 r = PixelRect();
    return glm::vec2(r.z, r.w) / pixelsPerUnit;
}

SpriteRenderer::SpriteRenderer() : mesh_(std::make_shared<Mesh>()) {}
SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::Rebuild() const {
    // `texture` is read only while no sprite is set, so a sprite given from code takes precedence.
    if (!sprite && !texture.empty())
        const_cast<SpriteRenderer*>(this)->sprite = Sprite::Create(Texture2D::Load(texture));
    const Sprite* s = sprite.get();
    glm::vec4 key = s ? s->PixelRect() : glm::vec4(0);
    // Folds the flips into the key: x = 16 becomes 1000016 when flipped, so toggling a flip forces
    // a rebuild.
    key.x += flipX ? 1e6f : 0;
    key.y += flipY ? 1e6f : 0;
    if (s == builtSprite_ && key == builtKey_ && color == builtColor_) return;
    builtSprite_ = s;
    builtKey_ = key;
    builtColor_ = color;
    mesh_->Clear();
    if (!s) return;
    const glm::vec2 size = s->Size();
    const glm::vec2 lo = -s->pivot * size, hi = lo + size;
    const glm::vec4 r = s->PixelRect();
    const float tw = s->texture ? static_cast<float>(std::max(s->texture->Width(), 1)) : 1;
    const float th = s->texture ? static_cast<float>(std::max(s->texture->Height(), 1)) : 1;
    // A rectangle at x = 16, 64 wide, in a 128 pixel texture spans u 0.125 to 0.625; flipX swaps
    // the two and leaves the corners where they are.
    float u0 = r.x / tw, u1 = (r.x + r.z) / tw, v0 = r.y / th, v1 = (r.y + r.w) / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    mesh_->SetVertices({{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
    mesh_->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    mesh_->SetUVs({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
    mesh_->SetColors(std::vector<glm::vec4>(4, color.ToVec4()));
    // This winding faces -Z, in agreement with the normals.
    mesh_->SetTriangles({0, 3, 2, 0, 2, 1});
    block_.Clear();
    if (s->texture) block_.SetTexture(ShaderIds::MainTex, s->texture);
}

bool SpriteRenderer::GetWorldBounds(Bounds& out) const {
    Rebuild();
    if (mesh_->Vertices().empty()) return false;
    out = mesh_->GetBounds().Transformed(GetTransform().LocalToWorld());
    // The quad is flat, so its box would otherwise have no depth when unrotated.
    out.extents.z = std::max(out.extents.z, 0.01f);
    return true;
}

void SpriteRenderer::CollectDraws(const Camera&, std::vector<RenderItem>& out) {
    Rebuild();
    if (mesh_->Vertices().empty()) return;
    static std::shared_ptr<Material> defaultMaterial =
        std::make_shared<Material>(Shader::Get(ShaderKind::Sprite));
    RenderItem item;
    item.mesh = mesh_.get();
    item.material = GetSharedMaterial() ? GetSharedMaterial().get() : defaultMaterial.get();
    // The blocks are not merged: one set on the renderer replaces block_, and with it the sprite's
    // texture.
    item.block = HasPropertyBlock() ? PropertyBlock() : &block_;
    item.model = GetTransform().LocalToWorld();
    item.renderer = this;
    out.push_back(item);
}

}  // namespace engine
