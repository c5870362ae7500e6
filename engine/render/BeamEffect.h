#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class LineRenderer;

// A beam along its object's forward, drawn by the LineRenderer beside it: the texture scrolls
// along the beam at `animationSpeed`, the line reaches `maxLength` and the object removes itself
// once `lifeTime` has run out (0 or less: it stays until destroyed).
class BeamEffect : public Component {
    GT_TYPE(BeamEffect, Component)
public:
    Color color = Color::White();
    float animationSpeed = 1;
    float maxLength = 20;
    float lifeTime = 0.3f;
    float width = 0.08f;
    // Texture repeats per metre of beam.
    float tiling = 1;

    void SetColor(const Color& c) { color = c; }
    void SetAnimationSpeed(float speed) { animationSpeed = speed; }
    void SetMaxLength(float length) { maxLength = length; }
    float TextureOffset() const { return offset_; }
    float Age() const { return age_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Apply();
    float offset_ = 0;
    float age_ = 0;
};

}  // namespace engine
