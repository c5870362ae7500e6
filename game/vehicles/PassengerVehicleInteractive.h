#pragma once
#include "engine/core/Event.h"
#include "game/framework/entity/Interactive.h"

// Owner of a vehicle's passenger seats for non-player characters. Raises the door events with
// the seat index when a passenger's entry or exit reaches its door points.
class PassengerVehicleInteractive : public Interactive {
    GT_TYPE(PassengerVehicleInteractive, Interactive)
public:
    float interactTime = 0;
    engine::Event<int> OnOpenDoorEvt;
    engine::Event<int> OnCloseDoorEvt;

    float InteractTime() const override { return interactTime; }
    engine::Event<int>& OnRemoveRequestEvt() override { return onRemoveRequestEvt_; }
    bool TransferID(Entity*) override { return false; }
    void OnSpawned(int newId) override { id = newId; }
    void OnInteract(Interactor*) override {}

private:
    engine::Event<int> onRemoveRequestEvt_;
};
