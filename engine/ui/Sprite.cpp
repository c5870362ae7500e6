/*
 * Resolves the texture behind a sprite and turns its pixel rect into texture coordinates. The
 * texture is handed to Create or loaded from the address in OnLoaded; PixelRect and UvRect both go
 * through GetTexture, so they also work on the placeholder.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

GT_DEFINE_TYPE(Sprite, "Sprite") {
    t.Field("texture", &Sprite::textureAddress);
    t.Field("rect", &Sprite::rect);
    t.Field("border", &Sprite::border);
    t.Field("pivot", &Sprite::pivot);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, glm::vec4 rect, glm::vec2 pivot,
                                       glm::vec4 border) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->border = border;
    return s;
}

void Sprite::OnLoaded() {
    if (!textureAddress.empty()) texture_ = Texture2D::Load(textureAddress);
}

std::shared_ptr<Texture> Sprite::GetTexture() const {
    if (texture_) return texture_;
    return Texture2D::Placeholder();
}

glm::vec4 Sprite::PixelRect() const {
    if (rect.z > 0 && rect.w > 0) return rect;
    const auto t = GetTexture();
    return {0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
}

glm::vec4 Sprite::UvRect() const {
    const auto t = GetTexture();
    // Clamping to 1 keeps the divisions below defined for an empty texture. In a 128 by 128
    // texture, rect (32, 0, 64, 64) becomes (0.25, 0, 0.75, 0.5).
    const float w = static_cast<float>(std::max(t->Width(), 1)),
                h = static_cast<float>(std::max(t->Height(), 1));
    const glm::vec4 r = PixelRect();
    return {r.x / w, r.y / h, (r.x + r.z) / w, (r.y + r.w) / h};
}

}  // namespace engine
