#include "game/characters/TransformInterpolator.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/CharacterMovementGraphic.h"
#include "game/characters/ComponentGraphic.h"

GT_DEFINE_TYPE(TransformInterpolator, "TransformInterpolator") {
    t.Field("TargetInterpolator", &TransformInterpolator::TargetInterpolator)
        .Field("components", &TransformInterpolator::components);
}

void TransformInterpolator::Start() {
    started_ = true;
    StartRoutine(StartInterpolate());
}

void TransformInterpolator::OnEnable() {
    // Switching the object off stops the routine: a wait cut short starts again.
    if (started_ && !ready_) StartRoutine(StartInterpolate());
}

engine::Routine TransformInterpolator::StartInterpolate() {
    co_await engine::WaitUntil([this] {
        for (const auto& c : components)
            if (ComponentGraphic* g = c.Get(); g && !g->IsInitialized()) return false;
        return true;
    });
    components.clear();
    for (engine::Transform* t = &GetTransform(); t; t = t->GetParent())
        for (ComponentGraphic* g : t->GetGameObject().GetComponents<ComponentGraphic>())
            components.emplace_back(g);
    engine::Transform* target = GetTransform().GetParent();
    for (int i = 0; i < 2 && target; ++i) target = target->GetParent();
    TargetInterpolator = target;
    if (!target)
        GT_LOG_WARNING("TransformInterpolator on " << GetGameObject().GetName()
                                                   << ": no physics body three levels up");
    movementGraphic = GetGameObject().GetComponentInParent<CharacterMovementGraphic>();
    if (CharacterMovementGraphic* move = movementGraphic.Get())
        move->OnDisableEvent.Add(this, &TransformInterpolator::OnMovementDisabled);
    // From the body's pose now: a zeroed cache would read as a jump from the world origin and
    // hold the graphic at rest anywhere beyond the snap distance.
    SeedCache();
    ready_ = true;
}

void TransformInterpolator::OnDestroy() {
    if (CharacterMovementGraphic* move = movementGraphic.Get())
        move->OnDisableEvent.Remove(this, &TransformInterpolator::OnMovementDisabled);
}

void TransformInterpolator::OnMovementDisabled() {
    disableTime = kDisableHold;
}

void TransformInterpolator::Rest() {
    GetTransform().SetLocalPosition(glm::vec3(0));
    GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void TransformInterpolator::SeedCache() {
    if (engine::Transform* target = TargetInterpolator.Get()) {
        cachePosition = target->GetPosition();
        cacheRotation = target->GetRotation();
    }
}

void TransformInterpolator::FixedUpdate() {
    engine::Transform* target = TargetInterpolator.Get();
    if (!target) return;
    if (disableTime > 0) disableTime -= engine::Time::FixedDeltaTime();
    if (disableTime > 0) {
        Rest();
        // Keep up with the body, so the hold does not end in a jump back to where it began.
        SeedCache();
        return;
    }
    disableTime = 0;
    engine::Transform& own = GetTransform();
    const glm::vec3 d = own.InverseTransformDirection(target->GetPosition() - cachePosition);
    if (glm::length(own.GetLocalPosition() - d) > kMaxOffset) {
        Rest();
        // The body teleported: follow it from where it is now rather than stay at rest.
        SeedCache();
        return;
    }
    own.SetLocalPosition(own.GetLocalPosition() - d);
    // Per-axis shortest turn: a plain difference reads a step across 0/360 as a full spin.
    const glm::vec3 from = engine::math::ToEulerDegrees(cacheRotation), to = target->GetEulerAngles();
    const glm::vec3 turn(engine::math::DeltaAngle(from.x, to.x), engine::math::DeltaAngle(from.y, to.y),
                         engine::math::DeltaAngle(from.z, to.z));
    const glm::vec3 e = own.InverseTransformDirection(turn);
    own.SetLocalEulerAngles(own.GetLocalEulerAngles() - e);
    cachePosition = target->GetPosition();
    cacheRotation = target->GetRotation();
}

void TransformInterpolator::LateUpdate() {
    if (!TargetInterpolator.Get()) return;
    engine::Transform& own = GetTransform();
    const float keep = std::exp(-kEaseBackRate * engine::Time::DeltaTime());
    own.SetLocalPosition(own.GetLocalPosition() * keep);
    own.SetLocalRotation(glm::slerp(glm::quat(1, 0, 0, 0), own.GetLocalRotation(), keep));
}
