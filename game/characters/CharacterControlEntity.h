#pragma once
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/ICharacterControlEntity.h"
#include "game/characters/IVehicleSeatOccupant.h"
#include "game/framework/entity/CharacterComponent.h"
#include "game/framework/entity/RequestSwitchControl.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Character;
class Entity;
class IVehicleController;

// A vehicle seat as a character's entry sees it. The vehicle subsystem builds on this library,
// so it supplies the view through CharacterControlEntity::FindSeat.
class IControlSeat {
public:
    virtual ~IControlSeat() = default;
    // Null once the seat is gone; nothing else may be called then.
    virtual Entity* SeatEntity() const = 0;
    virtual engine::Transform* EnterPos() const = 0;
    virtual engine::Transform* SitPoint() const = 0;
    virtual float InteractTime() const = 0;
    virtual bool IsBike() const = 0;
    virtual bool IsHavingDriver() const = 0;
    virtual bool IsTrafficVehicle() const = 0;
    virtual void OpenDoor() = 0;
    virtual void CloseDoor() = 0;
    virtual void ForceDriverOut(int nextDriverId) = 0;
    virtual engine::Event<float>& OnStartReleaseControl() = 0;
    virtual engine::Event<>& OnForceReleaseControlEvt() = 0;
    virtual engine::Event<>& OnReleaseControlEvt() = 0;
    // The vehicle's driving view; may be null.
    virtual IVehicleController* Controller() const = 0;
};

// Gets a person into and out of a vehicle seat: walks it to the seat over the seat's interaction
// time (opening and closing the door, throwing out a driver on a hijack), walks it back on exit,
// and asks for control to switch to the vehicle.
class CharacterControlEntity : public CharacterComponent,
                               public ICharacterControlEntity,
                               public IVehicleSeatOccupant {
    GT_TYPE(CharacterControlEntity, CharacterComponent)
public:
    // Control flags while in a vehicle and on foot.
    static constexpr int kSeatedFlags = 0;
    static constexpr int kOnFootFlags = 29;
    static constexpr float kDefaultReleaseTime = 3.0f;

    // Installed by the vehicle subsystem: the seat on an object, or null.
    static inline std::function<std::unique_ptr<IControlSeat>(engine::GameObject&)> FindSeat;

    OnSwitchControlRequest RequestSwitchEvtField;
    engine::Event<> OnEntranceEvt;
    engine::Event<> OnReleaseEvt;
    engine::Event<> OnEndReleaseEvt;
    engine::Event<IVehicleController*> GettingVehicleEvt;
    engine::Event<> OnForceReleaseEvt;

    bool IsControllingBike = false;
    bool isHijackVehicle = false;

    // The current seat; null on foot.
    IControlSeat* currentCar() const;
    Entity* CurrentSeatEntity() const;
    engine::Component* TrafficVehicle() const { return trafficVehicle.Get(); }
    bool IsControlEntity() const { return isControlEntity_; }
    float CurrentInteractTime() const { return currentInteractTime_; }
    bool HijackVehicle() const { return hijackVehicle_; }
    float EntranceNormalizeTime() const;
    float ReleaseNormalizeTime() const;
    float EntranceTimeLeft() const { return _entranceTime; }
    float ReleaseTimeLeft() const { return _releaseTime; }

    // ICharacterControlEntity
    OnSwitchControlRequest& RequestSwitchEvt() override { return RequestSwitchEvtField; }
    bool IsInTransition() const override { return _entranceTime != 0 || _releaseTime != 0; }
    // IVehicleSeatOccupant
    bool IsSeated() const override { return isControlEntity_; }
    engine::Event<>& SeatReleaseEvt() override { return OnReleaseEvt; }
    engine::Event<>& SeatForceReleaseEvt() override { return OnForceReleaseEvt; }

    // The interactor's notice: an interaction with the entity of this id begins.
    void OnInteractWithInteractive(int id);
    // The interactor's interaction time ran out.
    void OnEndInteraction();
    // Scripted seating, called by the seat in this order.
    void ForceRequestSwitch(Entity* seat);
    void ForceVehicleControl(Entity* seat);
    // The per-frame step, with the frame time.
    void ProcessUpdate(float dt);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool SetSeat(engine::GameObject& seatObject);
    void BindSeat();
    void UnbindSeat();
    void OnStartReleaseControl(float duration);
    void OnForceReleaseControl();
    void OnReleaseControl();
    void SetWeaponHolderShown(bool shown);
    bool WeaponHolderShown() const;
    void EndReleaseWhenDone(bool leaving);
    // Throws the driver out once per hijack; the seat again, or null if that ended our binding.
    IControlSeat* HijackOnce(IControlSeat* seat);
    void CarSequence(float dt);
    void BikeSequence(float dt);
    void MovePositionTowards(const engine::Transform* target, float step);
    void MoveFacingTowards(const engine::Transform* target, float step);
    void ApplyFlags(int flags);
    Character* GetCharacter();

    engine::Ref<engine::Component> trafficVehicle;
    std::unique_ptr<IControlSeat> vehicleInteractive;
    // The seat's events carry our handlers; they are removed before the seat is replaced.
    bool seatBound_ = false;
    // Set by a seat's entry set-up, used by the interaction's end: a walk-over pickup's
    // interaction ending while the character leaves its car must not seat it again.
    bool seatEntryPending_ = false;
    engine::Ref<Character> character;
    bool isControlEntity_ = false;
    float currentInteractTime_ = 0;
    float _entranceTime = 0;
    float _releaseTime = 0;
    bool hijackVehicle_ = false;
    bool _localSet = false;
};
