#pragma once

class PassengerVehicleInteractive;

// An NPC's passenger logic as a car's passenger seats see it (the NPC side lives above vehicles).
class INPCPassenger {
public:
    virtual ~INPCPassenger() = default;
    // True while an enter or exit sequence runs.
    virtual bool IsInSequence() const = 0;
    virtual void EnterEntity(int seatIndex, PassengerVehicleInteractive* entityInteractive) = 0;
};

// Marks an NPC's interactor: only these may take passenger seats.
class INPCInteractor {
public:
    virtual ~INPCInteractor() = default;
    virtual INPCPassenger* Passenger() const = 0;
};
