/*
 * Turns a press or drag into a colour. The pointer becomes a normalised place in the picture; that
 * place moves the marker and is sampled from the texture, and the result goes to the preview and
 * then to the listeners. StartColor joins the same path from a place in picture units, but raises
 * no event.
 */
#include "game/customisation/PickColorFromImage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

GT_DEFINE_TYPE(PickColorFromImage, "PickColorFromImage") {
    t.Field("rectRootImage", &PickColorFromImage::rectRootImage)
        .Field("pickerTransform", &PickColorFromImage::pickerTransform)
        .Field("pickerColorImage", &PickColorFromImage::pickerColorImage)
        .Field("cameraColor", &PickColorFromImage::cameraColor)
        .Field("textureToPick", &PickColorFromImage::textureToPick);
}

void PickColorFromImage::OnPointerDown(engine::PointerEventData& e) { Pick(e); }
void PickColorFromImage::OnDrag(engine::PointerEventData& e) { Pick(e); }

void PickColorFromImage::Pick(const engine::PointerEventData& e) {
    engine::RectTransform* root = rectRootImage.Get();
    GT_CFAIL_IF(!root, "no picture to pick from");
    const glm::vec2 n = CalculateNormalizePosition(e, *root);
    // Scales back to picture units: n = (0.25, 0.5) in a 200 by 100 picture gives (50, 50).
    // StartColor takes the same units, so a reported marker place can be handed back to it.
    const glm::vec2 marker(root->Width() * n.x, root->Height() * n.y);
    if (engine::RectTransform* p = pickerTransform.Get()) p->SetAnchoredPosition(marker);
    // Fills colorResult, so it has to run before the event that carries it.
    SetColor(n);
    if (!OnChangeColor.Empty()) OnChangeColor.Raise(colorResult, marker);
}

glm::vec2 PickColorFromImage::CalculateNormalizePosition(const engine::PointerEventData& e,
                                                         const engine::RectTransform& root) const {
    glm::vec2 local(0);
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(root, e.position, cameraColor.Get(), local);
    // The tiny minimum keeps a picture of zero size from causing a division by zero.
    const float w = std::max(root.Width(), 1e-6f), h = std::max(root.Height(), 1e-6f);
    // Local coordinates are taken as measured from the centre, hence the added half: at a width of
    // 200, local.x = -50 gives (-50 + 100) / 200 = 0.25. A drag beyond the picture sticks to its
    // edge.
    return {std::clamp((local.x + w * 0.5f) / w, 0.0f, 1.0f), std::clamp((local.y + h * 0.5f) / h, 0.0f, 1.0f)};
}

engine::Color PickColorFromImage::GetColorFromImage(glm::vec2 n) const {
    engine::Texture2D* tex = texture.get();
    if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return engine::Color(0, 0, 0, 1);
    // Texel centres sit at (i + 0.5) / size; GetPixel clamps past the edges.
    const float u = n.x * static_cast<float>(tex->Width()) - 0.5f;
    const float v = n.y * static_cast<float>(tex->Height()) - 0.5f;
    // At a width of 4, n.x = 0.5 gives u = 1.5, so x0 = 1 and fx = 0.5, halfway between texels 1
    // and 2. At the left edge u is -0.5; floor gives -1 with a weight of 0.5, where a bare cast
    // would give 0 and a negative weight.
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
    auto lerp = [](const engine::Color& a, const engine::Color& b, float t) {
        return engine::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    };
    const engine::Color bottom = lerp(tex->GetPixel(x0, y0), tex->GetPixel(x0 + 1, y0), fx);
    const engine::Color top = lerp(tex->GetPixel(x0, y0 + 1), tex->GetPixel(x0 + 1, y0 + 1), fx);
    return lerp(bottom, top, fy);
}

void PickColorFromImage::SetColor(glm::vec2 n) {
    // A texture that is already set is kept; while there is none, each pick tries the address
    // again.
    if (!texture && !textureToPick.empty()) texture = engine::Texture2D::Load(textureToPick);
    colorResult = GetColorFromImage(n);
    if (engine::Image* preview = pickerColorImage.Get()) preview->SetColor(colorResult);
}

engine::Color PickColorFromImage::StartColor(glm::vec2 position) {
    engine::RectTransform* root = rectRootImage.Get();
    if (!root || position.x > root->Width() || position.y > root->Height()) return engine::Color(0, 0, 0, 1);
    if (engine::RectTransform* p = pickerTransform.Get()) p->SetAnchoredPosition(position);
    const float w = std::max(root->Width(), 1e-6f), h = std::max(root->Height(), 1e-6f);
    SetColor(glm::vec2(position.x / w, position.y / h));
    return colorResult;
}
