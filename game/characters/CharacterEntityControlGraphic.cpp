/*
 * Drives the limbs' IK weights and the vehicle animation while a character gets into, rides and
 * leaves a vehicle. The events of CharacterControlEntity start the enter and exit clips and set or
 * clear the target vehicle; LateUpdate then blends by the entry's progress, through BikeStep for
 * bikes and CarStep for other vehicles. Without a target vehicle the per-frame part does nothing.
 * Limb targets are supplied through UpdateFreeRigPosition or FollowFreeRigTarget, while the steps
 * decide how strongly the limbs pull towards them.
 */
#include "game/characters/CharacterEntityControlGraphic.h"

#include <cmath>

#include "engine/anim/TwoBoneIKConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/characters/CharacterControlEntity.h"
#include "game/characters/ICoreAnimator.h"
#include "game/framework/entity/IVehicleController.h"

GT_DEFINE_TYPE(CharacterEntityControlGraphic, "CharacterEntityControlGraphic") {
    t.Field("LeftHandIK", &CharacterEntityControlGraphic::LeftHandIK)
        .Field("RightHandIK", &CharacterEntityControlGraphic::RightHandIK)
        .Field("LeftLegIK", &CharacterEntityControlGraphic::LeftLegIK)
        .Field("RightLegIK", &CharacterEntityControlGraphic::RightLegIK);
}

namespace {
void SetWeight(engine::TwoBoneIKConstraint* c, float w) {
    if (c) c->weight = w;
}
// The rate is weight per second, so 5 takes a limb from 0 to 1 in 0.2 s and 10 does it in 0.1 s.
void EaseWeight(engine::TwoBoneIKConstraint* c, float target, float rate, float dt) {
    if (c) c->weight = engine::math::MoveTowards(c->weight, target, rate * dt);
}
}  // namespace

float CharacterEntityControlGraphic::SpeedFactor(float baseSpeed, float interactTime) {
    // The divisor is the interaction time less one second: a base speed of 4 and a time of 3 give
    // 2. Times of 1 or less would make it zero or negative, so they fall back to 1, as do times
    // that are not finite.
    if (!std::isfinite(interactTime) || interactTime <= 1.0f) return 1.0f;
    return baseSpeed / (interactTime - 1.0f);
}

void CharacterEntityControlGraphic::Start() {
    characterControlEntity = GetGameObject().GetComponentInParent<CharacterControlEntity>(true);
    animator = GetComponent<ICoreAnimator>();
    CharacterControlEntity* entry = characterControlEntity.Get();
    if (!entry) return;
    // Each handler is removed before it is added, so that running Start again does not make it
    // fire twice.
    entry->OnEntranceEvt.Remove(this, &CharacterEntityControlGraphic::OnEntrance);
    entry->OnEntranceEvt.Add(this, &CharacterEntityControlGraphic::OnEntrance);
    entry->OnReleaseEvt.Remove(this, &CharacterEntityControlGraphic::OnRelease);
    entry->OnReleaseEvt.Add(this, &CharacterEntityControlGraphic::OnRelease);
    entry->GettingVehicleEvt.Remove(this, &CharacterEntityControlGraphic::OnGettingVehicle);
    entry->GettingVehicleEvt.Add(this, &CharacterEntityControlGraphic::OnGettingVehicle);
    entry->OnForceReleaseEvt.Remove(this, &CharacterEntityControlGraphic::OnForceRelease);
    entry->OnForceReleaseEvt.Add(this, &CharacterEntityControlGraphic::OnForceRelease);
    entry->OnEndReleaseEvt.Remove(this, &CharacterEntityControlGraphic::OnEndRelease);
    entry->OnEndReleaseEvt.Add(this, &CharacterEntityControlGraphic::OnEndRelease);
}

void CharacterEntityControlGraphic::OnDestroy() {
    CharacterControlEntity* entry = characterControlEntity.Get();
    // The entry may be gone first; while it lives, its events must not keep handlers to this
    // destroyed object.
    if (!entry) return;
    entry->OnEntranceEvt.Remove(this, &CharacterEntityControlGraphic::OnEntrance);
    entry->OnReleaseEvt.Remove(this, &CharacterEntityControlGraphic::OnRelease);
    entry->GettingVehicleEvt.Remove(this, &CharacterEntityControlGraphic::OnGettingVehicle);
    entry->OnForceReleaseEvt.Remove(this, &CharacterEntityControlGraphic::OnForceRelease);
    entry->OnEndReleaseEvt.Remove(this, &CharacterEntityControlGraphic::OnEndRelease);
}

engine::TwoBoneIKConstraint* CharacterEntityControlGraphic::Limb(FREE_RIG limb) const {
    switch (limb) {
        case FREE_RIG::LEFT_HAND:
            return LeftHandIK.Get();
        case FREE_RIG::RIGHT_HAND:
            return RightHandIK.Get();
        case FREE_RIG::LEFT_FOOT:
            return LeftLegIK.Get();
        case FREE_RIG::RIGHT_FOOT:
            return RightLegIK.Get();
    }
    return nullptr;
}

void CharacterEntityControlGraphic::UpdateFreeRigPosition(FREE_RIG limb, const glm::vec3& targetPosition,
                                                          const glm::quat& targetRotation,
                                                          const glm::vec3& hintPosition) {
    // All four limbs must be wired: with an incomplete rig even the limbs that exist are left
    // alone.
    if (!LeftHandIK || !RightHandIK || !LeftLegIK || !RightLegIK) return;
    engine::TwoBoneIKConstraint* c = Limb(limb);
    if (!c) return;
    c->SetTargetPose(targetPosition, targetRotation);
    c->SetHintPosition(hintPosition);
}

void CharacterEntityControlGraphic::FollowFreeRigTarget(FREE_RIG limb, engine::Transform* target,
                                                        engine::Transform* hint) {
    if (!LeftHandIK || !RightHandIK || !LeftLegIK || !RightLegIK) return;
    engine::TwoBoneIKConstraint* c = Limb(limb);
    if (!c) return;
    // The constraint keeps both pointers until StopFollowing or another call replaces them.
    c->target = target;
    c->hint = hint;
}

void CharacterEntityControlGraphic::StopFollowing() {
    for (engine::TwoBoneIKConstraint* c :
         {LeftHandIK.Get(), RightHandIK.Get(), LeftLegIK.Get(), RightLegIK.Get()}) {
        if (!c) continue;
        c->target = nullptr;
        c->hint = nullptr;
    }
}

void CharacterEntityControlGraphic::OnGettingVehicle(IVehicleController* vehicle) {
    targetVehicle_ = vehicle;
    // The component reference tells LateUpdate when the vehicle has been destroyed, which the
    // plain interface pointer cannot. A vehicle that is not a component leaves it empty and is
    // dropped in the next LateUpdate.
    targetVehicleComponent_ = dynamic_cast<engine::Component*>(vehicle);
}

void CharacterEntityControlGraphic::OnEntrance() {
    CharacterControlEntity* entry = characterControlEntity.Get();
    ICoreAnimator* anim = animator.Get();
    if (!entry || !anim) return;
    const bool bike = entry->IsControllingBike;
    anim->GatherVehicleData(bike ? VehicleType::MOTORBIKE : VehicleType::CAR);
    anim->ResetParam();
    anim->SetSpeedMultiplier(bike ? 1.0f : SpeedFactor(kCarEnterClipSpeed, entry->CurrentInteractTime()));
    anim->PlayEnterSequence(entry->HijackVehicle());
    // The enter clip starts with free limbs; on a bike BikeStep eases the weights up again as the
    // entrance proceeds.
    SetWeight(LeftHandIK.Get(), 0);
    SetWeight(RightHandIK.Get(), 0);
    SetWeight(LeftLegIK.Get(), 0);
    SetWeight(RightLegIK.Get(), 0);
}

void CharacterEntityControlGraphic::OnRelease() {
    CharacterControlEntity* entry = characterControlEntity.Get();
    ICoreAnimator* anim = animator.Get();
    if (!entry || !anim) return;
    anim->SetSpeedMultiplier(
        entry->IsControllingBike ? 1.0f : SpeedFactor(kCarExitClipSpeed, entry->CurrentInteractTime()));
    anim->PlayExitSequence();
    anim->ResetParam();
}

void CharacterEntityControlGraphic::OnEndRelease() {
    targetVehicle_ = nullptr;
    targetVehicleComponent_.Reset();
    // Off the bike the limbs must not keep reaching for its grips.
    StopFollowing();
}

void CharacterEntityControlGraphic::OnForceRelease() {
    OnEndRelease();
    // The gradual fade in BikeStep and CarStep ends once the target vehicle is cleared, so the
    // layer's target weight is set to 0 here.
    if (ICoreAnimator* anim = animator.Get()) anim->SetTargetLayerWeight(kVehicleLayer, 0);
}

void CharacterEntityControlGraphic::LateUpdate() {
    if (!characterControlEntity) return;
    // A vehicle destroyed under its rider must not be read again.
    if (targetVehicle_ && !targetVehicleComponent_) targetVehicle_ = nullptr;
    if (!targetVehicle_) return;
    BikeStep(engine::Time::DeltaTime());
    CarStep();
}

void CharacterEntityControlGraphic::BikeStep(float dt) {
    CharacterControlEntity* entry = characterControlEntity.Get();
    ICoreAnimator* anim = animator.Get();
    if (!targetVehicle_ || !targetVehicle_->IsBike()) return;
    // Riding, entering and leaving are tested in this order, and the first that applies ends the
    // step.
    if (entry->IsControlEntity()) {
        SetWeight(LeftHandIK.Get(), 1);
        // The sign does not matter: -0.6 and 0.6 both count. The right hand and both legs let go
        // of their targets while the left hand stays at full weight.
        if (std::abs(targetVehicle_->BrakeReverse()) >= 0.5f) {
            EaseWeight(RightHandIK.Get(), 0, 5, dt);
            EaseWeight(LeftLegIK.Get(), 0, 5, dt);
            EaseWeight(RightLegIK.Get(), 0, 5, dt);
            if (anim) anim->PlayAccelerate(true);
        } else {
            if (anim) anim->PlayAccelerate(false);
            EaseWeight(RightHandIK.Get(), 1, 5, dt);
            EaseWeight(LeftLegIK.Get(), 1, 5, dt);
            EaseWeight(RightLegIK.Get(), 1, 5, dt);
        }
        return;
    }
    if (entry->EntranceNormalizeTime() < 1) {
        // On a hijack the hands wait until half of the entrance has passed rather than a tenth;
        // the legs do not wait.
        const float handsFrom = entry->HijackVehicle() ? 0.5f : 0.1f;
        if (entry->EntranceNormalizeTime() > handsFrom) {
            EaseWeight(RightHandIK.Get(), 1, 5, dt);
            EaseWeight(LeftHandIK.Get(), 1, 5, dt);
        }
        EaseWeight(LeftLegIK.Get(), 1, 10, dt);
        EaseWeight(RightLegIK.Get(), 1, 10, dt);
        return;
    }
    if (entry->ReleaseNormalizeTime() < 1) {
        // The hands hold on for the first 70 percent of the exit, then ease off.
        if (entry->ReleaseNormalizeTime() > 0.7f) {
            EaseWeight(RightHandIK.Get(), 0, 5, dt);
            EaseWeight(LeftHandIK.Get(), 0, 5, dt);
        }
        // Fades the vehicle layer as the exit proceeds: at 0.25 of it the weight asked for is
        // 0.75.
        if (anim) anim->SetTargetLayerWeight(kVehicleLayer, 1 - entry->ReleaseNormalizeTime());
        SetWeight(LeftLegIK.Get(), 0);
        SetWeight(RightLegIK.Get(), 0);
    }
}

void CharacterEntityControlGraphic::CarStep() {
    CharacterControlEntity* entry = characterControlEntity.Get();
    ICoreAnimator* anim = animator.Get();
    // Unlike the bike step, nothing here works without an animator, as this step sets no limb
    // weights.
    if (!targetVehicle_ || targetVehicle_->IsBike() || !anim) return;
    if (entry->IsControlEntity()) {
        anim->PlayAccelerate(false);
    } else if (entry->ReleaseNormalizeTime() < 1) {
        anim->SetTargetLayerWeight(kVehicleLayer, 1 - entry->ReleaseNormalizeTime());
    }
}
