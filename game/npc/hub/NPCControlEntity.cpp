/*
 * Runs an NPC's way into a car seat and back out as two timed routines that share the countdown,
 * the seat profile, the door flags and the activity command. EnterEntity saves the parent and the
 * body's flags, places the NPC at the seat's entry point and starts the first routine, which ends
 * by marking it seated. ExitEntity works only from that state, and its routine ends by restoring
 * what was saved. Progress selects the phases of each routine, and IsInSequence keeps the two from
 * overlapping.
 */
#include "game/npc/hub/NPCControlEntity.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/npc/NPCInteractor.h"
#include "game/npc/hub/NPCCommandBehaviour.h"
#include "game/npc/hub/StaticActivityCommand.h"
#include "game/vehicles/GraphicTransformInterpolator.h"

GT_DEFINE_TYPE(NPCControlEntity, "NPCControlEntity") {
    t.Field("npcInteractor", &NPCControlEntity::npcInteractor)
        .Field("commandBehaviour", &NPCControlEntity::commandBehaviour)
        .Field("mainCollider", &NPCControlEntity::mainCollider)
        .Field("mainRigidbody", &NPCControlEntity::mainRigidbody);
}

namespace {

// Moves the forward vector's tip towards the target's by at most maxStep.
void TurnTowards(engine::Transform& transform, const glm::vec3& targetForward, float maxStep) {
    const glm::vec3 f = engine::math::MoveTowards(transform.Forward(), targetForward, maxStep);
    // Between opposite directions the tip can land on zero: from (0, 0, 1) toward (0, 0, -1) with
    // a step of 1. That has no direction to normalize, so the old facing stays.
    if (glm::length(f) > 1e-5f) transform.SetForward(glm::normalize(f));
}

// A reversed seat selects the clip with the suffix: npc_open_car becomes npc_open_car_reverse.
std::shared_ptr<StaticActivityCommand> MakeActivity(const char* clip, bool reversed, float time) {
    auto command = std::make_shared<StaticActivityCommand>();
    command->ActivityID = std::string(clip) + (reversed ? "_reverse" : "");
    command->Time = command->TargetTime = time;
    return command;
}

}  // namespace

void NPCControlEntity::Start() {
    interpolator_ = GetComponent<GraphicTransformInterpolator>();
}

// Elapsed share of the sequence: with interactTime_ 2 and 0.5 left it gives 0.75. A last frame
// that overshoots takes it slightly above 1, and a zero duration counts as finished instead of
// dividing by zero.
float NPCControlEntity::Progress() const {
    return interactTime_ > 0 ? (interactTime_ - currentInteractTime_) / interactTime_ : 1.0f;
}

void NPCControlEntity::UpdateActivity(float delta) {
    if (targetCommand_ && commandBehaviour) targetCommand_->UpdateCommand(*commandBehaviour.Get(), delta);
}

// Called on each frame of the opening phase: the NPC's own event is raised once per sequence, the
// car's on every call. The seat profile must be set.
void NPCControlEntity::OpenDoorStep() {
    if (!isOpenEntity_) {
        isOpenEntity_ = true;
        onEnterEntityEvt_.Raise();
    }
    if (PassengerVehicleInteractive* car = enteringVehicle_.Get()) car->OnOpenDoorEvt.Raise(currentSeatProfile_->SeatIndex);
}

void NPCControlEntity::CloseDoorStep() {
    if (!isCloseEntity_) {
        isCloseEntity_ = true;
        onCloseEntityEvt_.Raise();
    }
    if (PassengerVehicleInteractive* car = enteringVehicle_.Get()) car->OnCloseDoorEvt.Raise(currentSeatProfile_->SeatIndex);
}

void NPCControlEntity::EnterEntity(int seatIndex, PassengerVehicleInteractive* entityInteractive) {
    GT_CFAIL_IF(!entityInteractive, "no car to get into");
    // Two sequences would fight over the pose and the seat.
    GT_CFAIL_IF(IsInSequence(), "refused to get into a car while getting in or out of one");
    currentInteractTime_ = interactTime_ = entityInteractive->InteractTime();
    const SeatProfile* seat = entityInteractive->GetSeatProfile(seatIndex);
    if (!seat) return;
    // Kept as a copy for the whole ride, until CompleteExit clears it.
    currentSeatProfile_ = *seat;
    enteringVehicle_ = entityInteractive;
    engine::Transform& self = GetTransform();
    // Both flags are read before they are changed; the other way round, the exit would restore the
    // riding values.
    if (engine::Collider* collider = mainCollider.Get()) {
        wasTrigger_ = collider->IsTrigger();
        collider->SetTrigger(true);
    }
    if (engine::Rigidbody* body = mainRigidbody.Get()) {
        wasKinematic_ = body->IsKinematic();
        body->SetKinematic(true);
    }
    // Has to be read before SetParent puts the seat in its place.
    formerParent_ = self.GetParent();
    self.SetParent(seat->SitPoint.Get(), true);
    self.SetForward(entityInteractive->GetTransform().Forward());
    self.SetPosition(seat->EnterPos->GetPosition());
    // Cleared for each sequence, so its door events are raised again.
    isOpenEntity_ = isCloseEntity_ = false;
    targetCommand_ = MakeActivity("npc_open_car", seat->IsReversed, interactTime_);
    sequence_ = StartRoutine(EnterSequence());
}

// With an interact time of 2 seconds, the door opens between 0.4 and 1 second, the move to the sit
// point starts after 1 second and the door closes from 1.2 seconds. Turning to the seat's forward
// runs throughout.
engine::Routine NPCControlEntity::EnterSequence() {
    while (currentInteractTime_ > 0) {
        co_await engine::WaitForFrame();
        const float dt = engine::Time::DeltaTime();
        currentInteractTime_ -= dt;
        const float p = Progress();
        engine::Transform& self = GetTransform();
        engine::Transform* sit = currentSeatProfile_->SitPoint.Get();
        if (p > 0.2f && p < 0.5f) OpenDoorStep();
        // The rate is scaled by the frame time: at dt 0.02 a step covers at most 4 * 0.02 = 0.08
        // units, and it ends at the sit point without passing it.
        if (p > 0.5f && sit) self.SetPosition(engine::math::MoveTowards(self.GetPosition(), sit->GetPosition(), kMoveRate * dt));
        if (p > 0.6f) CloseDoorStep();
        if (sit) TurnTowards(self, sit->Forward(), kEnterTurnRate * dt);
        // Leaves before UpdateActivity, so the activity is not stepped on the frame that ends the
        // sequence.
        if (currentInteractTime_ <= 0) break;
        UpdateActivity(dt);
    }
    CompleteEnter();
}

void NPCControlEntity::CompleteEnter() {
    // Until this assignment Vehicle() does not return the car being entered, and ExitEntity
    // returns early.
    passengerVehicleInteractive_ = enteringVehicle_.Get();
    isControlEntity_ = true;
    if (GraphicTransformInterpolator* interpolator = interpolator_.Get()) {
        // Stays off while the NPC is seated; ExitEntity turns it on again.
        interpolator->FlagUpdateInterpolator = false;
        interpolator->ResetTransform();
    }
}

void NPCControlEntity::ExitEntity(std::function<void()> OnComplete) {
    if (!passengerVehicleInteractive_ || !isControlEntity_ || !currentSeatProfile_) return;
    GT_CFAIL_IF(IsInSequence(), "refused to get out of a car while getting in or out of one");
    const float time = passengerVehicleInteractive_->InteractTime();
    targetCommand_ = MakeActivity("npc_exit_car", currentSeatProfile_->IsReversed, time);
    currentInteractTime_ = interactTime_ = time;
    if (GraphicTransformInterpolator* interpolator = interpolator_.Get()) {
        interpolator->FlagUpdateInterpolator = true;
        interpolator->ResetTransform();
    }
    isOpenEntity_ = isCloseEntity_ = false;
    // The door steps reach the car through enteringVehicle_, so it must name the seated car here
    // too.
    enteringVehicle_ = passengerVehicleInteractive_.Get();
    sequence_ = StartRoutine(ExitSequence(std::move(OnComplete)));
}

// With an interact time of 2 seconds, the door opens between 0.4 and 1.2 seconds, the move to the
// entry point starts after 0.6 and closing starts after 1.4. Unlike on the way in, the turn waits
// for the closing phase and uses the faster rate.
engine::Routine NPCControlEntity::ExitSequence(std::function<void()> onComplete) {
    while (currentInteractTime_ > 0) {
        co_await engine::WaitForFrame();
        const float dt = engine::Time::DeltaTime();
        currentInteractTime_ -= dt;
        const float p = Progress();
        engine::Transform& self = GetTransform();
        engine::Transform* enter = currentSeatProfile_->EnterPos.Get();
        if (p > 0.2f && p < 0.6f) OpenDoorStep();
        if (p > 0.3f && enter)
            self.SetPosition(engine::math::MoveTowards(self.GetPosition(), enter->GetPosition(), kMoveRate * dt));
        if (p > 0.7f) {
            if (!isCloseEntity_) {
                isCloseEntity_ = true;
                onCloseEntityEvt_.Raise();
            }
            if (enter) TurnTowards(self, enter->Forward(), kExitTurnRate * dt);
            if (PassengerVehicleInteractive* car = enteringVehicle_.Get())
                car->OnCloseDoorEvt.Raise(currentSeatProfile_->SeatIndex);
        }
        if (currentInteractTime_ <= 0) break;
        UpdateActivity(dt);
    }
    // Ends the exit's activity before the callback can report the NPC as outside.
    if (targetCommand_ && commandBehaviour) targetCommand_->EndCommand(*commandBehaviour.Get());
    CompleteExit(onComplete);
}

void NPCControlEntity::CompleteExit(const std::function<void()>& onComplete) {
    currentSeatProfile_.reset();
    // The seat is released while the reference still names the car. Without an interactor, -1 is
    // passed as the id.
    if (PassengerVehicleInteractive* car = passengerVehicleInteractive_.Get()) {
        NPCInteractor* interactor = npcInteractor.Get();
        car->ClearVehicleSeat(interactor ? interactor->Id() : -1);
    }
    isControlEntity_ = false;
    passengerVehicleInteractive_ = nullptr;
    enteringVehicle_ = nullptr;
    if (engine::Collider* collider = mainCollider.Get()) collider->SetTrigger(wasTrigger_);
    if (engine::Rigidbody* body = mainRigidbody.Get()) body->SetKinematic(wasKinematic_);
    GetTransform().SetParent(formerParent_.Get(), true);
    formerParent_ = nullptr;
    // Runs last, so the callback finds the NPC unseated, with its former parent and body flags
    // restored.
    if (onComplete) onComplete();
}
