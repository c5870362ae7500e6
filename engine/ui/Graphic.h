#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Canvas;
class Material;
class Texture;

struct UIVertex {
    glm::vec2 position{0};  // the graphic's local space
    glm::vec2 uv{0};
    glm::vec4 color{1};
};

// Triangles a graphic emits, in its local space.
class VertexHelper {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    uint32_t AddVert(glm::vec2 pos, glm::vec4 color, glm::vec2 uv) {
        vertices.push_back({pos, uv, color});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // A quad from min to max with the uv box uvMin..uvMax.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);

    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
};

// Base of everything a canvas draws. The colour multiplies the texture; the alpha also takes the
// canvas groups' alpha above. raycastTarget makes it catch pointer events (even when fully
// transparent). A material replaces the UI default (the sprite shader) for this graphic.
class Graphic : public UIBehaviour {
    GT_TYPE(Graphic, UIBehaviour)
public:
    Color color = Color::White();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // A multiplier selectables set for their state colours.
    Color tint = Color::White();

    // The canvas this graphic draws on (the nearest enabled one above), or null.
    Canvas* GetCanvas() const;
    virtual std::shared_ptr<Texture> MainTexture() const;
    // The geometry in local space, colours not yet multiplied by the canvas groups' alpha.
    virtual void PopulateMesh(VertexHelper& vh);
    // Whether a screen point hits this graphic (inside its rect by default).
    virtual bool Raycast(glm::vec2 screenPoint, const class Camera* camera) const;
    virtual void SetNativeSize() {}
    // The material it draws with: its own, else the UI default.
    virtual std::shared_ptr<Material> MaterialForRendering();
    // The sprite-shader material every graphic without one shares.
    static const std::shared_ptr<Material>& DefaultUIMaterial();

protected:
    Graphic() = default;
    glm::vec4 DrawColor() const;
};

}  // namespace engine
