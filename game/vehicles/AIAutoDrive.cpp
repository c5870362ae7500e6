/*
 * Runs a chase from FixedUpdate: once the agent reports arrival the drive is ended, otherwise the
 * agent is stepped, progress is sampled and the detector's flag is copied. Arriving and being
 * stuck both end in HandleArrival, which latches localIsFirstTimeReachedTarget so that one drive
 * is reported once; ResetAutoDrive clears the latch for the next. The latch also decides who steps
 * the VehicleController. SetTarget has to come first, as the stuck check and the sound do nothing
 * without a target. SetDestination steers by writing the controller's inputs itself and shares the
 * latch.
 */
#include "game/vehicles/AIAutoDrive.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/NPCGraphicData.h"
#include "game/characters/RagdollActivator.h"
#include "game/framework/audio/SoundManager.h"
#include "game/framework/entity/Character.h"
#include "game/vehicles/AIAutoDriveDetector.h"
#include "game/vehicles/CustomVehicleAudio.h"
#include "game/vehicles/InteractiveDriver.h"
#include "game/vehicles/TrafficVehicleAI.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleHealth.h"
#include "game/vehicles/VehicleInteractive.h"

// vehicleHealth, soundManager and characterTransform are not registered, because Start and
// SetTarget fill them at run time.
GT_DEFINE_TYPE(AIAutoDrive, "AIAutoDrive") {
    t.Field("vehicleController", &AIAutoDrive::vehicleController)
        .Field("vehicleInteractive", &AIAutoDrive::vehicleInteractive)
        .Field("vehicleAudio", &AIAutoDrive::vehicleAudio)
        .Field("vehicleAI", &AIAutoDrive::vehicleAI)
        .Field("character", &AIAutoDrive::character)
        .Field("additionalSoundKey", &AIAutoDrive::additionalSoundKey)
        .Field("driverDetector", &AIAutoDrive::driverDetector)
        .Field("stuckCheckInterval", &AIAutoDrive::stuckCheckInterval)
        .Field("remainsCheckInterval", &AIAutoDrive::remainsCheckInterval)
        .Field("distanceToStop", &AIAutoDrive::distanceToStop);
}

void AIAutoDrive::OnEnable() {
    // A position sampled before the component was disabled says nothing about progress now, so the
    // next check only records.
    hasStuckSample_ = false;
    engine::GameObject& go = GetGameObject();
    // References that are already set are kept; only empty ones are looked up.
    if (!vehicleController) vehicleController = go.GetComponent<VehicleController>();
    if (!vehicleInteractive) vehicleInteractive = go.GetComponent<VehicleInteractive>();
    if (!vehicleAudio) vehicleAudio = go.GetComponentInChildren<CustomVehicleAudio>();
    if (!vehicleAI) vehicleAI = go.GetComponent<TrafficVehicleAI>();
    if (!driverDetector) driverDetector = go.GetComponentInChildren<AIAutoDriveDetector>(true);
    // The agent steps the controller while it chases; the band switch must not step it again.
    if (VehicleController* vc = vehicleController.Get()) vc->HoldSelfStep(!localIsFirstTimeReachedTarget);
}

void AIAutoDrive::Start() {
    vehicleHealth = GetComponent<VehicleHealth>();
    // Paired with the Remove in OnDestroy, so a health component that outlives this one does not
    // call into a destroyed object.
    if (VehicleHealth* health = vehicleHealth.Get()) health->OnDeathEvt().AddOnce(this, &AIAutoDrive::OnVehicleDeath);
    soundManager = SoundManager::Instance();
}

void AIAutoDrive::OnDisable() {
    // While disabled, FixedUpdate no longer steps the agent, so the controller gets its own
    // stepping back. OnEnable takes it again if the drive is not over.
    if (VehicleController* vc = vehicleController.Get()) vc->HoldSelfStep(false);
}

void AIAutoDrive::OnDestroy() {
    if (VehicleHealth* health = vehicleHealth.Get()) health->OnDeathEvt().Remove(this, &AIAutoDrive::OnVehicleDeath);
}

void AIAutoDrive::OnVehicleDeath() {
    if (CustomVehicleAudio* audio = vehicleAudio.Get()) audio->StopSound();
}

void AIAutoDrive::SetTarget(Character* target) {
    // Null is ignored and the previous target stays.
    if (!target) return;
    character = target;
    characterTransform = &target->GetTransform();
}

void AIAutoDrive::SetDriver(const NPCGraphicData* targetData, InteractiveDriver* driver) {
    VehicleInteractive* seat = vehicleInteractive.Get();
    GT_CFAIL_IF(!seat || !targetData || !driver, "SetDriver needs a seat, the officer's look and a driver");
    engine::Transform* sit = seat->SitPoint.Get();
    // Stays null without a sit point or a graphic. The seat is still told so, and the driver still
    // gets in, only with nobody to be seen.
    engine::GameObject* graphic = nullptr;
    if (sit && !targetData->Graphic.Empty()) {
        graphic = engine::Instantiate(targetData->Graphic, sit->GetPosition(), sit->GetRotation(), sit, true);
        if (graphic) {
            // Zero offset and identity rotation relative to the sit point, so the officer sits
            // exactly on it and moves with the car as its child.
            graphic->GetTransform().SetLocalPosition(glm::vec3(0));
            graphic->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        }
    }
    // The ragdoll takes its id from the same record as the seated graphic, so both show the same
    // officer.
    if (auto* avatar = driver->GetComponent<RagdollActivator>()) avatar->RagdollID = targetData->AvatarID;
    seat->SetDummySitPos(graphic);
    if (graphic) graphic->SetActive(true);
    // An id of 0 means the seat has none yet. It is given one before the driver is set, and a seat
    // that has an id is not initialized again.
    if (seat->id == 0) seat->ForceInit(true);
    seat->SetDriver(driver);
    // The driver's own object is hidden, since the graphic in the seat stands in for it.
    driver->GetGameObject().SetActive(false);
    if (InitDrivingAvatar) InitDrivingAvatar(GetGameObject());
}

void AIAutoDrive::ResetAutoDrive() {
    // Without this, HandleArrival would return at once on the next drive and its end would go
    // unreported.
    localIsFirstTimeReachedTarget = false;
    hasStuckSample_ = false;
    remainsCheckInterval = stuckCheckInterval;
    if (VehicleInteractive* seat = vehicleInteractive.Get()) seat->ClearSitPoint();
    // Takes back the stepping that HandleArrival returned to the controller, but only while this
    // component runs. On a disabled one nobody would step the car, and OnEnable makes the claim
    // later.
    if (VehicleController* vc = vehicleController.Get()) vc->HoldSelfStep(IsActiveAndEnabled());
}

void AIAutoDrive::GetSpawnPoints(std::vector<engine::Transform*>& out) const {
    if (const VehicleInteractive* seat = vehicleInteractive.Get()) seat->GetSpawnPoints(out);
}

void AIAutoDrive::GetAvailableCrouchPoints(std::vector<engine::Transform*>& out) const {
    if (const VehicleInteractive* seat = vehicleInteractive.Get()) seat->GetAvailableCrouchPoints(out);
}

// A car held up for good (queued traffic, a wreck across the street) still lets its officers out.
void AIAutoDrive::CheckStuck() {
    // An interval of 0 or less turns the check off.
    if (stuckCheckInterval <= 0 || localIsFirstTimeReachedTarget || !characterTransform) return;
    remainsCheckInterval -= engine::Time::FixedDeltaTime();
    if (remainsCheckInterval > 0) return;
    remainsCheckInterval = stuckCheckInterval;
    const glm::vec3 at = GetTransform().GetPosition();
    // The first sample is only stored, so it takes two to find a car held. With an interval of 5
    // s, a car that does not move from the start is declared stuck after about 10 s. The distance
    // is a straight line between samples, so a car that circles back to within 1 m counts as held
    // too.
    const bool held = hasStuckSample_ && glm::distance(at, stuckSample_) < 1.0f;
    stuckSample_ = at;
    hasStuckSample_ = true;
    if (held) HandleArrival(true);
}

void AIAutoDrive::HandleArrival(bool stuck) {
    // FixedUpdate comes here on every step after the agent has arrived; the latch lets the rest
    // run once per drive.
    if (localIsFirstTimeReachedTarget) return;
    localIsFirstTimeReachedTarget = true;
    if (TrafficVehicleAI* ai = vehicleAI.Get()) ai->ForceStopVehicle();
    // Given back, so the band switch steps the stopped car and its brakes hold.
    if (VehicleController* vc = vehicleController.Get()) vc->HoldSelfStep(false);
    // Used without a null test, because both ways in start in FixedUpdate, which returns when
    // there is no seat. A new caller has to keep to that.
    VehicleInteractive* seat = vehicleInteractive.Get();
    if (engine::GameObject* graphic = seat->DummySitPos()) graphic->SetActive(false);
    seat->SetDriver(nullptr);
    // Exactly one kind of ending is reported, and last, so the listener finds the car told to stop
    // and the seat empty and may call ResetAutoDrive from the callback.
    if (stuck) {
        if (onVehicleStuck) onVehicleStuck();
    } else if (onFirstTimeReachedTarget) {
        onFirstTimeReachedTarget();
    }
}

void AIAutoDrive::FixedUpdate() {
    VehicleInteractive* seat = vehicleInteractive.Get();
    if (!seat) return;
    // A destroyed car is no longer driven; one without a VehicleHealth counts as alive.
    if (VehicleHealth* health = vehicleHealth.Get(); health && !health->IsAlive()) return;
    TrafficVehicleAI* ai = vehicleAI.Get();
    if (!ai) return;
    // Read before the agent is stepped, so an arrival noted during ManualFixedUpdate is acted on
    // in the next physics step.
    if (ai->IsFirstTimeReachedTarget()) {
        HandleArrival();
        return;
    }
    ai->ManualFixedUpdate();
    CheckStuck();
    if (AIAutoDriveDetector* detector = driverDetector.Get()) detectStop = detector->OnDetectStop();
}

void AIAutoDrive::LateUpdate() {
    Character* target = character.Get();
    VehicleController* vc = vehicleController.Get();
    CustomVehicleAudio* audio = vehicleAudio.Get();
    // The sound is updated with the target's position, so there is no update without a target.
    if (!target || !vc || !audio) return;
    audio->SetInput(vc->throttleInput, vc->m_speed, vc->maxSpeedForward);
    audio->UpdateSound(target->GetTransform().GetPosition());
}

void AIAutoDrive::SetDestination(const glm::vec3& destination) {
    VehicleController* vc = vehicleController.Get();
    if (!vc) return;
    const glm::vec3 self = GetTransform().GetPosition();
    const float distance = glm::distance(self, destination);
    // Inside the stopping distance the car brakes fully, but the end is reported only once the
    // body moves at 0.1 or less, so the caller has to keep calling while the car rolls out. A car
    // without a rigid body counts as still.
    if (distance <= distanceToStop) {
        vc->throttleInput = 0;
        vc->steerInput = 0;
        vc->brakeInput = 1;
        engine::Rigidbody* rb = vc->GetComponent<engine::Rigidbody>();
        const bool still = !rb || glm::length(rb->GetVelocity()) <= 0.1f;
        if (still && !localIsFirstTimeReachedTarget) {
            // The same latch as in HandleArrival: whichever of the two ends the drive first keeps
            // the other from reporting it again.
            localIsFirstTimeReachedTarget = true;
            VehicleInteractive* seat = vehicleInteractive.Get();
            if (seat) {
                if (engine::GameObject* graphic = seat->DummySitPos()) graphic->SetActive(false);
                seat->SetDriver(nullptr);
            }
            if (onFirstTimeReachedTarget) onFirstTimeReachedTarget();
        }
        return;
    }
    const glm::vec3 d = engine::math::Normalize(destination - self);
    // With d of length 1, the dot products are its shares along the car's axes. On level ground, a
    // point 30 degrees to the right gives steer 0.5 and throttle about 0.87; one straight behind
    // gives steer 0 and throttle -1. The clamp catches rounding just past 1.
    vc->steerInput = std::clamp(glm::dot(GetTransform().Right(), d), -1.0f, 1.0f);
    vc->throttleInput = std::clamp(glm::dot(GetTransform().Forward(), d), -1.0f, 1.0f);
    vc->brakeInput = 0;
}
