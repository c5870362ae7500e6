/*
 * Registers itself with the current animation system while enabled, and on Apply turns each listed
 * bone from its present local rotation towards a fixed one.
 */
#include "engine/anim/BoneOverride.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

GT_DEFINE_TYPE(BoneRotation, "BoneRotation") {
    t.Field("bone", &BoneRotation::bone).Field("rotation", &BoneRotation::rotation);
}

GT_DEFINE_TYPE(BoneOverride, "BoneOverride") {
    t.Field("bones", &BoneOverride::bones).Field("weight", &BoneOverride::weight);
}

void BoneOverride::OnEnable() {
    if (AnimationSystem* s = AnimationSystem::Current()) s->Add(this);
}

void BoneOverride::OnDisable() {
    if (AnimationSystem* s = AnimationSystem::Current()) s->Remove(this);
}

void BoneOverride::Apply() {
    if (weight <= 0) return;
    for (const BoneRotation& r : bones) {
        Transform* t = r.bone.Get();
        if (!t) continue;
        // Starts from the current rotation, so repeated calls add up: at weight 0.5, a bone at 0
        // degrees with target 90 goes to 45, then 67.5.
        t->SetLocalRotation(math::Slerp(t->GetLocalRotation(), math::FromEulerDegrees(r.rotation), weight));
    }
}

}  // namespace engine
