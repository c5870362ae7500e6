/*
 * Supplies what a UI element draws and how it is hit unless a derived class overrides it: one quad
 * over its rect, a white texture, a shared sprite material and a rectangle test. The quad's
 * vertices carry the colour times the tint.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace engine {

GT_DEFINE_TYPE(UIBehaviour, "UIBehaviour") {}

GT_DEFINE_TYPE(Graphic, "Graphic") {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Field("material", &Graphic::material);
}

std::shared_ptr<Material> Graphic::MaterialForRendering() {
    return material ? material : DefaultUIMaterial();
}

// One instance for the whole program: changing it changes each graphic that has no material of its
// own.
const std::shared_ptr<Material>& Graphic::DefaultUIMaterial() {
    static const std::shared_ptr<Material> m = std::make_shared<Material>(Shader::Get(ShaderKind::Sprite));
    return m;
}

// Corners go bottom left, top left, top right, bottom right (y up), and both triangles share the
// a-c diagonal with the same winding.
void VertexHelper::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    const uint32_t a = AddVert(min, color, uvMin);
    const uint32_t b = AddVert({min.x, max.y}, color, {uvMin.x, uvMax.y});
    const uint32_t c = AddVert(max, color, uvMax);
    const uint32_t d = AddVert({max.x, min.y}, color, {uvMax.x, uvMin.y});
    AddTriangle(a, b, c);
    AddTriangle(c, d, a);
}

// Starts at the graphic's own object; a disabled canvas is passed over and the search goes on
// upwards.
Canvas* Graphic::GetCanvas() const {
    for (Transform* t = &GetTransform(); t; t = t->GetParent())
        for (Canvas* c : t->GetGameObject().GetComponents<Canvas>())
            if (c->IsEnabled()) return c;
    return nullptr;
}

std::shared_ptr<Texture> Graphic::MainTexture() const {
    return Texture2D::White();
}

glm::vec4 Graphic::DrawColor() const {
    return color.ToVec4() * tint.ToVec4();
}

void Graphic::PopulateMesh(VertexHelper& vh) {
    const Rect r = GetRectTransform().GetRect();
    vh.AddQuad(r.Min(), r.Max(), {0, 0}, {1, 1}, DrawColor());
}

bool Graphic::Raycast(glm::vec2 screenPoint, const Camera* camera) const {
    return RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint, camera);
}

}  // namespace engine
