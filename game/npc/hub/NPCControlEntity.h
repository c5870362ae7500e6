#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/characters/INPCControlEntity.h"
#include "game/framework/entity/CharacterComponent.h"
#include "game/vehicles/INPCPassenger.h"
#include "game/vehicles/PassengerVehicleInteractive.h"

namespace engine {
class Collider;
class Rigidbody;
}
class GraphicTransformInterpolator;
class NPCCommandBehaviour;
class NPCInteractor;
class StaticActivityCommand;

// An NPC's side of riding as a passenger: the timed walk into the open door, sitting down and
// closing it, and the way back out.
class NPCControlEntity : public CharacterComponent, public INPCControlEntity, public INPCPassenger {
    GT_TYPE(NPCControlEntity, CharacterComponent)
public:
    static constexpr float kMoveRate = 4;
    static constexpr float kEnterTurnRate = 4;
    static constexpr float kExitTurnRate = 20;

    engine::Ref<NPCInteractor> npcInteractor;
    engine::Ref<NPCCommandBehaviour> commandBehaviour;
    engine::Ref<engine::Collider> mainCollider;
    engine::Ref<engine::Rigidbody> mainRigidbody;

    bool IsControlEntity() const { return isControlEntity_; }
    void SetIsControlEntity(bool value) { isControlEntity_ = value; }
    PassengerVehicleInteractive* Vehicle() const { return passengerVehicleInteractive_.Get(); }
    const std::optional<SeatProfile>& CurrentSeatProfile() const { return currentSeatProfile_; }
    float CurrentInteractTime() const { return currentInteractTime_; }
    const std::shared_ptr<StaticActivityCommand>& TargetCommand() const { return targetCommand_; }

    // Reserving the seat is the car's work; this walks in and sits down.
    void EnterEntity(int seatIndex, PassengerVehicleInteractive* entityInteractive) override;
    // OnComplete runs once the NPC stands outside again; nothing happens while not seated.
    void ExitEntity(std::function<void()> OnComplete);
    bool IsInSequence() const override { return sequence_.IsRunning(); }

    engine::Event<>& OnEnterEntityEvt() override { return onEnterEntityEvt_; }
    engine::Event<>& OnCloseEntityEvt() override { return onCloseEntityEvt_; }

protected:
    void Start() override;

private:
    engine::Routine EnterSequence();
    engine::Routine ExitSequence(std::function<void()> onComplete);
    void CompleteEnter();
    void CompleteExit(const std::function<void()>& onComplete);
    float Progress() const;
    void UpdateActivity(float delta);
    void OpenDoorStep();
    void CloseDoorStep();

    engine::Event<> onEnterEntityEvt_;
    engine::Event<> onCloseEntityEvt_;
    engine::Ref<PassengerVehicleInteractive> passengerVehicleInteractive_;
    // The car being entered; the seated one is passengerVehicleInteractive_.
    engine::Ref<PassengerVehicleInteractive> enteringVehicle_;
    engine::Ref<GraphicTransformInterpolator> interpolator_;
    // Where the NPC hung before it sat down (a pool's holder): it goes back there, not to the root.
    engine::Ref<engine::Transform> formerParent_;
    std::optional<SeatProfile> currentSeatProfile_;
    std::shared_ptr<StaticActivityCommand> targetCommand_;
    engine::RoutineHandle sequence_;
    float currentInteractTime_ = 0;
    float interactTime_ = 0;
    bool isControlEntity_ = false;
    bool isOpenEntity_ = false;
    bool isCloseEntity_ = false;
    // The body's flags before the entry, put back after the exit.
    bool wasTrigger_ = false;
    bool wasKinematic_ = false;
};
