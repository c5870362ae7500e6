/*
 * Lets the character's own body fall under physics and brings it back to animation.
 * InitiateRagdoll is the common way down for release, death and vehicle crashes; Update then
 * measures the limbs, and TriggerGetUp follows when they have rested long enough and AutoGetUp
 * allows it. The body is unparented while down and put back under its graphic parent on the way
 * up. Crash notices come from the vehicle last interacted with, through a single subscription that
 * ends with the seat or with this component.
 */
#include "game/characters/CharacterRagdollController.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterAnimator.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInteractor.h"
#include "game/characters/IVehicleCrashSource.h"
#include "game/characters/IVehicleSeatOccupant.h"
#include "game/framework/CameraManager.h"
#include "game/framework/entity/EntityManager.h"

GT_DEFINE_TYPE(CharacterRagdollController, "CharacterRagdollController") {
    t.Field("ragdoll", &CharacterRagdollController::ragdoll)
        .Field("ImpactDuration", &CharacterRagdollController::ImpactDuration)
        .Field("FadeMusclesTo", &CharacterRagdollController::FadeMusclesTo)
        .Field("FadeMusclesDuration", &CharacterRagdollController::FadeMusclesDuration)
        .Field("snapToGroundLayer", &CharacterRagdollController::snapToGroundLayer)
        .Field("AutoGetUp", &CharacterRagdollController::AutoGetUp)
        .Field("Follow", &CharacterRagdollController::Follow)
        .Field("LookAt", &CharacterRagdollController::LookAt)
        .Field("IsLocal", &CharacterRagdollController::IsLocal)
        .Field("GraphicParentTransform", &CharacterRagdollController::GraphicParentTransform)
        .Field("colliders", &CharacterRagdollController::colliders);
}

// Both ways of leaving the seat end the crash subscription, so a vehicle left behind can no longer
// knock the character down. The body is set to manual update because FixedUpdate and LateUpdate
// here drive it; without those calls it would not advance.
void CharacterRagdollController::Start() {
    engine::GameObject& go = GetGameObject();
    anim = go.GetComponentInChildren<CharacterAnimator>(true);
    _characterController = go.GetComponent<CharacterController>();
    _characterInteractor = go.GetComponent<CharacterInteractor>();
    if (CharacterInteractor* interactor = _characterInteractor.Get())
        interactor->OnInteractWithInteractive.Add(this,
                                                  &CharacterRagdollController::OnInteractWithInteractive);
    seat_ = go.GetComponentInParent<IVehicleSeatOccupant>(true);
    if (IVehicleSeatOccupant* seat = seat_.Get()) {
        seat->SeatReleaseEvt().Add(this, &CharacterRagdollController::DropCrashSubscription);
        seat->SeatForceReleaseEvt().Add(this, &CharacterRagdollController::DropCrashSubscription);
    }
    if (engine::ActiveRagdoll* body = ragdoll.Get()) body->manualUpdate = true;
}

// Takes back each handler added in Start, plus the crash subscription, so that no event keeps
// calling a destroyed component.
void CharacterRagdollController::OnDestroy() {
    if (CharacterInteractor* interactor = _characterInteractor.Get())
        interactor->OnInteractWithInteractive.Remove(this,
                                                     &CharacterRagdollController::OnInteractWithInteractive);
    if (IVehicleSeatOccupant* seat = seat_.Get()) {
        seat->SeatReleaseEvt().Remove(this, &CharacterRagdollController::DropCrashSubscription);
        seat->SeatForceReleaseEvt().Remove(this, &CharacterRagdollController::DropCrashSubscription);
    }
    DropCrashSubscription();
    // A ragdoll detached at death is no longer our child: without this its body and colliders
    // outlive the character and a character spawned there lands inside them.
    if (engine::ActiveRagdoll* body = ragdoll.Get())
        if (!body->GetTransform().IsChildOf(&GetTransform())) engine::World::Destroy(&body->GetGameObject());
}

// Nothing is created and the arguments are ignored: the character is its own ragdoll, so the
// caller gets this object back.
engine::GameObject* CharacterRagdollController::SpawnRagdoll(const glm::vec3&, const glm::quat&,
                                                             const glm::vec3&, float, bool) {
    return &GetGameObject();
}

// The instance argument is unused. AutoGetUp has to be set here because an earlier death leaves it
// false.
void CharacterRagdollController::ReleaseRagdoll(engine::GameObject*, const glm::vec3& direction,
                                                float force) {
    InitiateRagdoll(direction, force);
    AutoGetUp = true;
}

// With AutoGetUp false the rest check in Update never passes, so the body stays down until
// TriggerGetUp is called directly or AutoGetUp is set again.
void CharacterRagdollController::DeadRagdoll(engine::GameObject*, const glm::vec3& direction, float force) {
    InitiateRagdoll(direction, force);
    AutoGetUp = false;
}

void CharacterRagdollController::SetTriggerCollider(bool isTrigger) {
    for (const auto& c : colliders)
        if (engine::Collider* collider = c.Get()) collider->SetTrigger(isTrigger);
}

// May be called with no subscription: a token of 0 means there is none, and the references are
// cleared either way.
void CharacterRagdollController::DropCrashSubscription() {
    if (IVehicleCrashSource* source = crashSource_.Get(); source && crashToken_)
        source->CrashEvt().Remove(crashToken_);
    crashSource_.Reset();
    crashVehicle_.Reset();
    crashToken_ = 0;
}

// Interacting with something that is not a crash source returns before the drop below, so an
// existing subscription survives it.
void CharacterRagdollController::OnInteractWithInteractive(int id) {
    EntityManager* registry = EntityManager::Instance();
    engine::GameObject* target = nullptr;
    if (!registry || !registry->TryGetObjectById(id, target) || !target) return;
    IVehicleCrashSource* source = target->GetComponentInParent<IVehicleCrashSource>(true);
    if (!source) return;
    // One subscription at a time: the vehicle now being entered.
    DropCrashSubscription();
    crashSource_ = source;
    // The interface does not give access to its object, so the cast goes sideways to the
    // component. The result is used without a check: each crash source must be a component.
    crashVehicle_ = &dynamic_cast<engine::Component*>(source)->GetGameObject();
    crashToken_ = source->CrashEvt().Add(this, [this] { OnCrash(); });
}

// A seat that reports empty rules the crash out. Otherwise the hierarchy decides, which also
// covers a character without a seat component.
bool CharacterRagdollController::SeatedIn(const engine::GameObject& vehicle) const {
    if (IVehicleSeatOccupant* seat = seat_.Get(); seat && !seat->IsSeated()) return false;
    return GetTransform().IsChildOf(&vehicle.GetTransform());
}

// The impulse leans up from the vehicle's forward axis, using the character's own up. Both vehicle
// kinds have the ratio 0.3 (1.5 to 5, 3 to 10), so after normalizing they share one direction and
// differ only in force. With a frame of 0.02 s a car gives 100 * 0.02 = 2, and a bike with crash
// force 50 gives 50 * 2 * 0.02 = 2.
void CharacterRagdollController::CrashImpulse(const IVehicleCrashSource& source,
                                              const engine::Transform& vehicle, glm::vec3& direction,
                                              float& force) const {
    const glm::vec3 up = GetTransform().Up();
    const float dt = engine::Time::DeltaTime();
    glm::vec3 d =
        source.IsBike() ? vehicle.Forward() * 5.0f + up * 1.5f : vehicle.Forward() * 10.0f + up * 3.0f;
    const float length = glm::length(d);
    direction = length > 0.00001f ? d / length : glm::vec3(0);
    force = source.IsBike() ? source.CrashForce() * 2.0f * dt : 100.0f * dt;
}

// The subscription begins at the interaction, not at sitting down, so being seated is checked
// again when the crash comes. AutoGetUp is left as it stands: a crash does not change whether the
// character rises.
void CharacterRagdollController::OnCrash() {
    IVehicleCrashSource* source = crashSource_.Get();
    engine::GameObject* vehicle = crashVehicle_.Get();
    if (!source || !vehicle || !SeatedIn(*vehicle)) return;
    glm::vec3 direction;
    float force = 0;
    CrashImpulse(*source, vehicle->GetTransform(), direction, force);
    InitiateRagdoll(direction, force);
}

void CharacterRagdollController::InitiateRagdoll(const glm::vec3& direction, float force) {
    // Solid colliders are needed while down, or the body would fall through the ground.
    SetTriggerCollider(false);
    engine::ActiveRagdoll* body = ragdoll.Get();
    if (body) {
        body->StopAll();
        body->SetAllKinematic(false);
        body->SetFreeFall(true, 1.0f, 0.2f);
        body->SetAnimatorEnabled(false, 0.1f);
        // A force of 0 would cancel the direction altogether; 1 keeps a small push.
        if (force == 0) force = 1;
        body->FallWithImpact(0, direction * force, ImpactDuration, engine::ForceMode::Impulse);
        // A target of 1 or more means full muscle strength, so no fade is started.
        if (FadeMusclesTo < 1) body->FadeMuscles(FadeMusclesTo, FadeMusclesDuration, 0);
        // Keeps the world pose while detaching, so the body falls on its own and is not carried
        // along by the character or its vehicle. TryPlayGetupAnimation attaches it again.
        body->GetTransform().SetParent(nullptr, true);
    } else {
        GT_LOG_WARNING("CharacterRagdollController on " << GetGameObject().GetName() << ": no ragdoll");
    }
    if (IsLocal)
        if (CameraManager* camera = CameraManager::Instance())
            camera->SetThirdPersonTarget(Follow.Get(), LookAt.Get());
    IsRagdolled = true;
}

// The order matters: the root is turned and repositioned to the lying body first, because
// TryPlayGetupAnimation then copies that transform to the character controller. A further call
// during the hold does not restart the 3 s.
void CharacterRagdollController::TriggerGetUp() {
    engine::ActiveRagdoll* body = ragdoll.Get();
    if (!body) return;
    body->GetTransform().SetRotation(body->HipsToHeadRotation());
    body->SetAnimatorEnabled(true, 0);
    body->BlendToAnimation(0, 0.85f, 1.1f);
    body->ForceFollowAnimation(0.5f, 0.5f);
    body->RepositionRoot(CanGetUp, snapToGroundLayer);
    if (!_ragdollTrigger) {
        _ragdollTrigger = true;
        _triggerGetUpState = kHoldTime;
    }
    TryPlayGetupAnimation();
    IsRagdolled = false;
}

// Needs both animator and body. Any pose other than lying on the back, including none, selects the
// other get-up animation.
void CharacterRagdollController::TryPlayGetupAnimation() {
    CharacterAnimator* animator = anim.Get();
    engine::ActiveRagdoll* body = ragdoll.Get();
    if (!animator || !body) return;
    animator->PlayGetUp(CanGetUp != engine::RagdollLyingPose::OnBack);
    if (IsLocal)
        if (CameraManager* camera = CameraManager::Instance()) camera->ResetTPS();
    // The controller must take the body's place before the body is reparented and zeroed below;
    // read afterwards, the transform would give the parent's place and the character would not
    // rise where it fell.
    engine::Transform& graphic = body->GetTransform();
    if (CharacterController* controller = _characterController.Get())
        controller->SetPositionAndRotation(graphic.GetPosition(), graphic.GetRotation());
    if (engine::Transform* parent = GraphicParentTransform.Get()) {
        graphic.SetParent(parent, false);
        graphic.SetLocalPosition(glm::vec3(0));
        graphic.SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    GT_LOG_INFO("CharacterRagdollController: "
                << GetGameObject().GetName() << " gets up "
                << (CanGetUp == engine::RagdollLyingPose::OnBack ? "from its back" : "from its face"));
}

void CharacterRagdollController::Update() {
    engine::ActiveRagdoll* body = ragdoll.Get();
    if (!body) return;
    const float dt = engine::Time::DeltaTime();
    // An empty list is filled from the body on the first update and made trigger, the state for
    // normal walking. A list set in the editor skips this step, including the switch to trigger.
    if (colliders.empty()) {
        for (engine::Collider* c : body->Colliders()) colliders.emplace_back(c);
        SetTriggerCollider(true);
    }
    // Uses the values refreshed on the previous frame; rest on separate frames adds up.
    if (AutoGetUp && body->IsFreeFall() && CanGetUp != engine::RagdollLyingPose::None &&
        LimbsAngularVelocityMagn < kRestAngularSpeed && LimbsVelocityMagn < kRestSpeed) {
        // Movement pauses the count without clearing it: 0.3 s of rest, a jolt and another 0.3 s
        // make 0.6, above the 0.5 needed.
        toGetUpElapsed += dt;
        if (toGetUpElapsed > kRestTime) {
            toGetUpElapsed = 0;
            // Set before the call and kept until the hold ends; the rig controller reads it and
            // takes its aim weight to 0 meanwhile.
            GetUp = true;
            TriggerGetUp();
        }
    }
    CanGetUp = body->LyingPose(glm::vec3(0, 1, 0), false, false, 0.35f);
    LimbsVelocity = body->SpineLimbsVelocity();
    LimbsAngularVelocity = body->SpineLimbsAngularVelocity();
    LimbsVelocityMagn = glm::length(LimbsVelocity);
    LimbsAngularVelocityMagn = glm::length(LimbsAngularVelocity);
    // Counts the hold down from 3 s, starting in the frame of TriggerGetUp. The body stays
    // non-kinematic until the count is used up; the frame after that makes it kinematic, returns
    // the colliders to trigger and clears GetUp.
    if (_ragdollTrigger) {
        if (_triggerGetUpState > 0) {
            _triggerGetUpState -= dt;
        } else {
            GetUp = false;
            SetTriggerCollider(true);
            body->SetAllKinematic(true);
            _triggerGetUpState = 0;
            _ragdollTrigger = false;
        }
    }
}

// The physics half of the manual update, run with the physics steps.
void CharacterRagdollController::FixedUpdate() {
    if (engine::ActiveRagdoll* body = ragdoll.Get()) body->PhysicsStepUpdate(engine::Time::DeltaTime());
}

// The other half waits for LateUpdate, after this frame's Update has decided on falling or getting
// up.
void CharacterRagdollController::LateUpdate() {
    if (engine::ActiveRagdoll* body = ragdoll.Get()) body->AfterFrameUpdate(engine::Time::DeltaTime());
}
