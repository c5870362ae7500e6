/*
 * Reads a block's overrides back from its sheet; an unset property yields the zero the local
 * starts with, not the shader default a Material would return.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

float MaterialPropertyBlock::GetFloat(int id) const {
    float f = 0;
    sheet_.GetFloat(id, f);
    return f;
}

glm::vec4 MaterialPropertyBlock::GetVector(int id) const {
    glm::vec4 v(0);
    sheet_.GetVector(id, v);
    return v;
}

Color MaterialPropertyBlock::GetColor(int id) const {
    return Color(GetVector(id));
}

// An empty block also gives true.
bool MaterialPropertyBlock::OnlyColor() const {
    for (const auto& e : sheet_.Entries())
        if (e.id != ShaderIds::Color) return false;
    return true;
}

}  // namespace engine
