/*
 * Redraws a straight beam every frame: LateUpdate advances the age and the texture scroll, Apply
 * pushes the component's fields into the LineRenderer on the same object, and the object is
 * destroyed once its lifetime is reached.
 */
#include "engine/render/BeamEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

GT_DEFINE_TYPE(BeamEffect, "BeamEffect") {
    t.Field("color", &BeamEffect::color)
        .Field("animationSpeed", &BeamEffect::animationSpeed)
        .Field("maxLength", &BeamEffect::maxLength)
        .Field("lifeTime", &BeamEffect::lifeTime)
        .Field("width", &BeamEffect::width)
        .Field("tiling", &BeamEffect::tiling);
}

void BeamEffect::Start() {
    Apply();
}

void BeamEffect::LateUpdate() {
    const float dt = Time::DeltaTime();
    age_ += dt;
    // Kept in [0, 1) so a long-lived beam does not lose precision.
    offset_ = std::fmod(offset_ + animationSpeed * dt, 1.0f);
    // fmod keeps the sign of its first argument, so a negative speed can leave -0.25 here, which
    // becomes 0.75.
    if (offset_ < 0) offset_ += 1;
    Apply();
    if (lifeTime > 0 && age_ >= lifeTime) World::Destroy(&GetGameObject());
}

void BeamEffect::Apply() {
    auto* line = GetComponent<LineRenderer>();
    if (!line) return;
    const Transform& t = GetTransform();
    const float length = std::max(0.0f, maxLength);
    line->useWorldSpace = true;
    line->SetPositions({t.GetPosition(), t.GetPosition() + t.Forward() * length});
    line->startColor = line->endColor = color;
    line->startWidth = line->endWidth = width;
    MaterialPropertyBlock block;
    // The x scale is the repeat count over the whole beam: 20 m at 1 per metre gives 20. The floor
    // keeps it above zero for a zero-length beam.
    block.SetVector("_MainTex_ST", {std::max(1e-3f, length * tiling), 1, -offset_, 0});
    line->SetPropertyBlock(block);
}

}  // namespace engine
