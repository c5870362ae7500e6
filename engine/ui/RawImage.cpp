/*
 * Loads a texture by address and draws it as one quad across the object's rect, with uvRect
 * choosing the part shown.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"

namespace engine {

GT_DEFINE_TYPE(RawImage, "RawImage") {
    t.Custom(
        "texture",
        [](RawImage& img, const Value& v, ReadContext& ctx) {
            // A null value leaves both address and texture as they were, while an empty address
            // clears the texture.
            if (v.IsNull()) return true;
            if (!detail::ReadString(v, img.textureAddress, ctx)) return false;
            img.texture = img.textureAddress.empty() ? nullptr : Texture2D::Load(img.textureAddress);
            return true;
        },
        [](const RawImage& img, WriteContext&) { return Value(img.textureAddress); });
    t.Field("uvRect", &RawImage::uvRect);
}

void RawImage::PopulateMesh(VertexHelper& vh) {
    const Rect r = GetRectTransform().GetRect();
    vh.AddQuad(r.Min(), r.Max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
               DrawColor());
}

void RawImage::SetNativeSize() {
    if (!texture) return;
    RectTransform& rt = GetRectTransform();
    // Equal anchors span nothing, so sizeDelta becomes the whole size. A 256 by 128 texture with
    // uvRect (0, 0, 0.5, 1) gives 128 by 128.
    rt.anchorMax = rt.anchorMin;
    rt.SetSizeDelta({texture->Width() * uvRect.z, texture->Height() * uvRect.w});
}

}  // namespace engine
