/*
 * Moves a character into, through and out of a vehicle seat. An interaction picks the seat,
 * subscribes to its release events and starts the entrance timer. ProcessUpdate then runs the car
 * or bike sequence, which turns the timer into a progress from 0 to 1 and triggers doors, hijack
 * and movement at fixed fractions of it. The end of the interaction pins the character to the sit
 * point; later the seat's own events start the release timer and put the character back on foot.
 * Event handlers can end the seat, so code that goes on using it reads currentCar() again after
 * raising one.
 */
#include "game/characters/CharacterControlEntity.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterMotor.h"
#include "game/characters/CharacterCombat.h"
#include "game/characters/CharacterController.h"
#include "game/characters/CharacterInteractor.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/GameWorldEvent.h"

GT_DEFINE_TYPE(CharacterControlEntity, "CharacterControlEntity") {}

namespace {
// Move rates are distance per second. Facing rates are the distance a direction vector travels per
// second, not degrees.
constexpr float kMoveRate = 4.0f;
constexpr float kBikeHijackMoveRate = 2.0f;
constexpr float kFacingRate = 4.0f;
constexpr float kExitFacingRate = 20.0f;

// The traffic driver agent belongs to the vehicle subsystem; it is known by its registered type.
engine::Component* FindTrafficAgent(const engine::GameObject& go) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("TrafficVehicleDriverAgent");
    if (!type) return nullptr;
    for (engine::Component* c : go.GetComponents<engine::Component>())
        if (c->GetType().IsA(*type)) return c;
    return nullptr;
}
}  // namespace

Character* CharacterControlEntity::GetCharacter() {
    // Looked up on first use, so it works before Start. Const methods read the cached reference
    // directly and see null until this has run.
    if (!character) character = GetComponent<Character>();
    return character.Get();
}

IControlSeat* CharacterControlEntity::currentCar() const {
    IControlSeat* seat = vehicleInteractive.get();
    // A seat whose entity is gone counts as no seat, even though vehicleInteractive still holds
    // the view. Use this method rather than the pointer when the seat is to be touched.
    return seat && seat->SeatEntity() ? seat : nullptr;
}

Entity* CharacterControlEntity::CurrentSeatEntity() const {
    IControlSeat* seat = currentCar();
    return seat ? seat->SeatEntity() : nullptr;
}

float CharacterControlEntity::EntranceNormalizeTime() const {
    // A timer of 0 means no entrance is running, which reads as finished. With a total of 2
    // seconds and 1.5 left the result is 0.25.
    if (_entranceTime == 0 || currentInteractTime_ <= 0) return 1;
    return 1 - _entranceTime / currentInteractTime_;
}

float CharacterControlEntity::ReleaseNormalizeTime() const {
    // Shares currentInteractTime_ with the entrance, so only the motion started last is measured
    // correctly.
    if (_releaseTime == 0 || currentInteractTime_ <= 0) return 1;
    return 1 - _releaseTime / currentInteractTime_;
}

void CharacterControlEntity::Start() {
    Character* c = GetCharacter();
    auto* interactor = GetComponent<CharacterInteractor>();
    // The interactor may sit on another object, in which case the character knows it.
    if (!interactor && c) interactor = c->InteractorController();
    if (!interactor) {
        GT_LOG_WARNING(GetGameObject().GetName() << ": CharacterControlEntity without an interactor");
        return;
    }
    interactor->OnInteractWithInteractive.AddOnce(this, &CharacterControlEntity::OnInteractWithInteractive);
    interactor->OnEndInteractionEvt.AddOnce(this, &CharacterControlEntity::OnEndInteraction);
}

void CharacterControlEntity::OnDestroy() {
    // The seat can outlive this component, and its release events must not call into a destroyed
    // one.
    UnbindSeat();
}

void CharacterControlEntity::Update() {
    ProcessUpdate(engine::Time::DeltaTime());
}

void CharacterControlEntity::ApplyFlags(int flags) {
    if (Character* c = GetCharacter()) c->SetControlComponent(Character::ControlFlag(flags));
}

bool CharacterControlEntity::SetSeat(engine::GameObject& seatObject) {
    // FindSeat is supplied from outside. Without it, or when it finds no usable seat, false is
    // returned and the previous seat stays as it was.
    if (!FindSeat) return false;
    std::unique_ptr<IControlSeat> seat = FindSeat(seatObject);
    if (!seat || !seat->SeatEntity()) return false;
    // A traffic car hands over to its drivable copy: the old seat must not keep driving this
    // character through its release events.
    if (seat->SeatEntity() != CurrentSeatEntity()) UnbindSeat();
    // The view is owned here from now on, and the earlier one is destroyed by this assignment;
    // that is why unbinding has to come first.
    vehicleInteractive = std::move(seat);
    trafficVehicle = FindTrafficAgent(seatObject);
    return true;
}

void CharacterControlEntity::BindSeat() {
    IControlSeat* seat = currentCar();
    if (!seat) return;
    seat->OnStartReleaseControl().AddOnce(this, &CharacterControlEntity::OnStartReleaseControl);
    seat->OnForceReleaseControlEvt().AddOnce(this, &CharacterControlEntity::OnForceReleaseControl);
    seat->OnReleaseControlEvt().AddOnce(this, &CharacterControlEntity::OnReleaseControl);
    seatBound_ = true;
}

void CharacterControlEntity::UnbindSeat() {
    IControlSeat* seat = currentCar();
    // If the seat's entity is already gone there is nothing left to unsubscribe from, but the flag
    // is still cleared.
    if (seat && seatBound_) {
        seat->OnStartReleaseControl().Remove(this, &CharacterControlEntity::OnStartReleaseControl);
        seat->OnForceReleaseControlEvt().Remove(this, &CharacterControlEntity::OnForceReleaseControl);
        seat->OnReleaseControlEvt().Remove(this, &CharacterControlEntity::OnReleaseControl);
    }
    seatBound_ = false;
}

bool CharacterControlEntity::WeaponHolderShown() const {
    const Character* c = character.Get();
    const CharacterCombat* combat = c ? c->CombatController() : nullptr;
    const engine::Transform* holder = combat ? combat->WeaponHolder() : nullptr;
    return holder && holder->GetGameObject().ActiveSelf();
}

void CharacterControlEntity::SetWeaponHolderShown(bool shown) {
    Character* c = GetCharacter();
    CharacterCombat* combat = c ? c->CombatController() : nullptr;
    if (engine::Transform* holder = combat ? combat->WeaponHolder() : nullptr)
        holder->GetGameObject().SetActive(shown);
}

void CharacterControlEntity::OnInteractWithInteractive(int id) {
    // Cleared first, so that an interaction with something that is not a seat cannot make
    // OnEndInteraction seat the character in an earlier vehicle.
    seatEntryPending_ = false;
    EntityManager* registry = EntityManager::Instance();
    engine::GameObject* obj = nullptr;
    if (!registry || !registry->TryGetObjectById(id, obj) || !obj) return;
    if (!SetSeat(*obj)) return;
    IControlSeat* seat = currentCar();
    Entity* seatEntity = seat->SeatEntity();
    // Done before the request below, so a release raised by one of its handlers is already heard.
    BindSeat();
    seatEntryPending_ = true;
    RequestSwitchEvtField.Raise(RequestSwitchControl{DetectionType::VEHICLE, seatEntity});
    // The request may have ended the seat (a handler destroying it); nothing to walk into then.
    seat = currentCar();
    if (!seat) return;
    ApplyFlags(kSeatedFlags);
    // One value serves as both total and time left, so progress starts at 0.
    currentInteractTime_ = _entranceTime = seat->InteractTime();
    // Allows HijackOnce to act once more for this entry.
    isHijackVehicle = false;
    SetWeaponHolderShown(false);
    engine::Transform& self = GetTransform();
    // Keeps the world pose while attaching, then snaps to the entry point. As a child of it, the
    // character goes along if the vehicle moves during the entry.
    if (engine::Transform* enter = seat->EnterPos()) {
        self.SetParent(enter, true);
        self.SetForward(enter->Forward());
        self.SetPosition(enter->GetPosition());
    }
    IsControllingBike = seat->IsBike();
    if (Character* c = GetCharacter())
        if (auto* move = c->MoveController())
            if (engine::CharacterMotor* motor = move->Motor()) motor->ResetVelocity();
    // Stored now because the hijack removes the driver partway through, and the sequence has to
    // keep its hijack timing until the end.
    hijackVehicle_ = seat->IsHavingDriver();
    // Taking an occupied vehicle counts as theft here only when it is not a traffic vehicle.
    if (hijackVehicle_ && !seat->IsTrafficVehicle()) {
        const Character* c = character.Get();
        GameWorldEvent::OnVehicleTheftEvent.Raise(seatEntity->id, c ? c->id : 0);
    }
    OnEntranceEvt.Raise();
    if (IControlSeat* s = currentCar()) GettingVehicleEvt.Raise(s->Controller());
}

void CharacterControlEntity::OnEndInteraction() {
    IControlSeat* seat = currentCar();
    // The same event ends other interactions too; only one that began with a seat may go on.
    if (!seat || !seatEntryPending_) return;
    seatEntryPending_ = false;
    if (engine::Transform* sit = seat->SitPoint()) {
        engine::Transform& self = GetTransform();
        self.SetParent(sit, false);
        self.SetLocalPosition(glm::vec3(0));
        // The quaternion is given as w, x, y, z, so this is no rotation: the character takes the
        // exact pose of the sit point.
        self.SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    // Set even without a sit point. From here ProcessUpdate keeps the weapon hidden and a bike
    // pins the local pose.
    isControlEntity_ = true;
}

void CharacterControlEntity::ForceRequestSwitch(Entity* seatEntity) {
    // Chooses the seat and asks for the switch, but neither subscribes to the seat nor moves the
    // character; ForceVehicleControl does both.
    if (!seatEntity || !SetSeat(seatEntity->GetGameObject())) return;
    RequestSwitchEvtField.Raise(RequestSwitchControl{DetectionType::VEHICLE, seatEntity});
}

void CharacterControlEntity::ForceVehicleControl(Entity* seatEntity) {
    if (!seatEntity || !SetSeat(seatEntity->GetGameObject())) return;
    ApplyFlags(kSeatedFlags);
    // Not null here, since SetSeat succeeds only for a seat with an entity.
    IControlSeat* seat = currentCar();
    BindSeat();
    // Control begins at once. The entrance timer is not started, so no door or walking steps play.
    isControlEntity_ = true;
    IsControllingBike = seat->IsBike();
    if (engine::Transform* sit = seat->SitPoint()) {
        engine::Transform& self = GetTransform();
        self.SetParent(sit, false);
        self.SetLocalPosition(glm::vec3(0));
        self.SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    OnEntranceEvt.Raise();
    if (IControlSeat* s = currentCar()) GettingVehicleEvt.Raise(s->Controller());
}

void CharacterControlEntity::OnStartReleaseControl(float duration) {
    // The time left comes from the caller but the total from the seat. A duration of 1 against a
    // total of 2 starts the progress at 0.5, and the steps meant for the first half are passed
    // over.
    _releaseTime = duration;
    isControlEntity_ = false;
    IControlSeat* seat = currentCar();
    currentInteractTime_ = seat ? seat->InteractTime() : kDefaultReleaseTime;
    OnReleaseEvt.Raise();
}

void CharacterControlEntity::OnForceReleaseControl() {
    OnForceReleaseEvt.Raise();
    // The character stays attached and subscribed; OnReleaseControl does the detaching.
    isControlEntity_ = false;
    SetWeaponHolderShown(true);
}

void CharacterControlEntity::OnReleaseControl() {
    Character* c = GetCharacter();
    if (!c) return;
    ApplyFlags(kOnFootFlags);
    engine::Transform& self = GetTransform();
    // Leaves the vehicle but keeps the world position, so the character stands where the release
    // motion ended.
    self.SetParent(nullptr, true);
    if (currentCar()) {
        // Has to run while the seat still exists, because it takes the handlers off that seat.
        UnbindSeat();
        vehicleInteractive.reset();
        trafficVehicle.Reset();
    }
    isHijackVehicle = false;
    _entranceTime = 0;
    // Removes any tilt taken over from the vehicle, and the heading along with it.
    self.SetRotation(glm::quat(1, 0, 0, 0));
    // Raised for an ordinary release too, so listeners hear it twice when a forced release came
    // before.
    OnForceReleaseEvt.Raise();
    SetWeaponHolderShown(true);
}

void CharacterControlEntity::ProcessUpdate(float dt) {
    IControlSeat* seat = currentCar();
    if (!seat) {
        // A seat destroyed under us leaves a dangling view: drop it.
        if (vehicleInteractive) {
            vehicleInteractive.reset();
            seatBound_ = false;
        }
        _entranceTime = _releaseTime = 0;
        _localSet = false;
        return;
    }
    // A weapon change during the ride shows the holder again, so it is checked on each update and
    // hidden when needed.
    if (isControlEntity_ && WeaponHolderShown()) SetWeaponHolderShown(false);
    if (seat->IsBike())
        BikeSequence(dt);
    else
        CarSequence(dt);
}

void CharacterControlEntity::MovePositionTowards(const engine::Transform* target, float step) {
    if (!target) return;
    engine::Transform& self = GetTransform();
    self.SetPosition(engine::math::MoveTowards(self.GetPosition(), target->GetPosition(), step));
}

void CharacterControlEntity::MoveFacingTowards(const engine::Transform* target, float step) {
    if (!target) return;
    engine::Transform& self = GetTransform();
    const glm::vec3 facing = engine::math::MoveTowards(self.Forward(), target->Forward(), step);
    // Turning towards the opposite direction can pass through a zero vector, which has no
    // direction. From (0,0,1) to (0,0,-1) a step of 1, such as rate 20 over 0.05 seconds, lands
    // there, and the old facing is kept.
    if (glm::dot(facing, facing) > 1e-8f) self.SetForward(facing);
}

void CharacterControlEntity::EndReleaseWhenDone(bool leaving) {
    // A timer landing exactly on 0 ends the motion too, or its end would never be announced.
    if (_releaseTime < 0 || (leaving && _releaseTime == 0)) {
        _releaseTime = 0;
        OnEndReleaseEvt.Raise();
    }
}

IControlSeat* CharacterControlEntity::HijackOnce(IControlSeat* seat) {
    // The progress stays above the hijack threshold for many frames, but the driver is thrown out
    // on the first.
    if (isHijackVehicle) return seat;
    isHijackVehicle = true;
    const Character* c = character.Get();
    seat->ForceDriverOut(c ? c->id : 0);
    // Throwing the driver out can end our own seat binding: read it again.
    return currentCar();
}

void CharacterControlEntity::CarSequence(float dt) {
    IControlSeat* seat = currentCar();
    const float total = currentInteractTime_;
    // Read before the timer is stepped, so the frame that ends the release still counts as
    // leaving.
    const bool leaving = _releaseTime > 0;
    if (leaving) {
        _releaseTime -= dt;
        // For a release of 2 seconds the door opens from the start, the walk to the entry point
        // begins after 0.5, the turn after 1.0, and the door closes from 1.2.
        const float p = total > 0 ? 1 - _releaseTime / total : 1;
        // Opening and closing are edge-triggered on the seat: the two ranges must not overlap,
        // or the door would swing open and shut every frame.
        if (p > 0 && p < 0.6f) seat->OpenDoor();
        if (p > 0.25f) MovePositionTowards(seat->EnterPos(), kMoveRate * dt);
        if (p > 0.5f) MoveFacingTowards(seat->EnterPos(), kExitFacingRate * dt);
        if (p >= 0.6f) seat->CloseDoor();
    }
    EndReleaseWhenDone(leaving);
    // The end-of-release event may have removed the seat.
    seat = currentCar();
    if (!seat) return;
    if (_entranceTime > 0) {
        _entranceTime -= dt;
        // For an entry of 2 seconds the door opens between 0.4 and 1.0, the move to the seat
        // starts after 0.7 and the door closes after 1.2. A hijack throws the driver out after
        // 0.6, moves after 1.1 and closes after 1.7, which leaves the driver time to get clear.
        const float p = total > 0 ? 1 - _entranceTime / total : 1;
        if (p > 0.2f && p < 0.5f) seat->OpenDoor();
        float closeAt = 0.6f;
        if (hijackVehicle_) {
            // The hijack may have ended the seat; then there is nothing left to move to.
            if (p > 0.3f && !(seat = HijackOnce(seat))) return;
            if (p > 0.55f) MovePositionTowards(seat->SitPoint(), kMoveRate * dt);
            closeAt = 0.85f;
        } else if (p > 0.35f) {
            MovePositionTowards(seat->SitPoint(), kMoveRate * dt);
        }
        if (p > closeAt) seat->CloseDoor();
        MoveFacingTowards(seat->SitPoint(), kFacingRate * dt);
    }
    // Set to exactly 0 because EntranceNormalizeTime takes 0 as finished, and a negative rest
    // would give a progress above 1.
    if (_entranceTime <= 0) _entranceTime = 0;
}

void CharacterControlEntity::BikeSequence(float dt) {
    IControlSeat* seat = currentCar();
    const float total = currentInteractTime_;
    const bool leaving = _releaseTime > 0;
    if (leaving) {
        _releaseTime -= dt;
        const float p = total > 0 ? 1 - _releaseTime / total : 1;
        // A bike has no door steps, so the walk off starts almost at once.
        if (p > 0.1f) MovePositionTowards(seat->EnterPos(), kMoveRate * dt);
    }
    EndReleaseWhenDone(leaving);
    seat = currentCar();
    if (!seat) return;
    if (_entranceTime > 0) {
        _entranceTime -= dt;
        const float p = total > 0 ? 1 - _entranceTime / total : 1;
        if (hijackVehicle_) {
            if (p > 0.1f && !(seat = HijackOnce(seat))) return;
            // A hijack moves later and at half the speed, as the driver has to be off the bike
            // first.
            if (p > 0.45f) MovePositionTowards(seat->SitPoint(), kBikeHijackMoveRate * dt);
        } else if (p > 0.1f) {
            MovePositionTowards(seat->SitPoint(), kMoveRate * dt);
        }
        MoveFacingTowards(seat->SitPoint(), kFacingRate * dt);
    }
    if (_entranceTime <= 0) _entranceTime = 0;
    if (isControlEntity_) {
        // Pins the pose once when control begins. Repeating it on each frame would overwrite a
        // local pose set by other code during the ride.
        if (!_localSet) {
            GetTransform().SetLocalPosition(glm::vec3(0));
            GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            _localSet = true;
        }
    } else {
        // Ready to pin again the next time the character takes control.
        _localSet = false;
    }
}
