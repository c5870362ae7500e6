#pragma once
#include "engine/core/Ref.h"
#include "game/framework/entity/Interactor.h"
#include "game/vehicles/INPCPassenger.h"

// The interactor through which scripted commands make an NPC use things (a car's passenger seats).
class NPCInteractor : public Interactor, public INPCInteractor {
    GT_TYPE(NPCInteractor, Interactor)
public:
    // Looked up on the same object on first use.
    Character* Entity() const override;
    int Id() const override;
    void Interact(Interactive* interactive) override;
    // The passenger logic on the same object; null when it has none.
    INPCPassenger* Passenger() const override;

private:
    mutable engine::Ref<Character> entity_;
};
