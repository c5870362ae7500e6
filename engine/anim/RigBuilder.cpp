/*
 * Registers with the current AnimationSystem while enabled; Evaluate then solves the enabled
 * constraints of positive weight.
 */
#include "engine/anim/RigBuilder.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/GameObject.h"

namespace engine {

GT_DEFINE_TYPE(RigBuilder, "RigBuilder") {}

void RigBuilder::OnEnable() {
    if (AnimationSystem* s = AnimationSystem::Current()) s->Add(this);
}

void RigBuilder::OnDisable() {
    if (AnimationSystem* s = AnimationSystem::Current()) s->Remove(this);
}

// Constraints are looked up on each call, and a later one sees the pose earlier ones left.
void RigBuilder::Evaluate() {
    for (RigConstraint* c : GetGameObject().GetComponentsInChildren<RigConstraint>())
        if (c->IsEnabled() && c->weight > 0) c->Solve();
}

}  // namespace engine
