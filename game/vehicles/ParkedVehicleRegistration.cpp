/*
 * Start checks that a VehicleInteractive sits on the same object, then starts a routine that waits
 * until EntityManager has an instance and calls ForceInit on a seat whose id is still 0.
 */
#include "game/vehicles/ParkedVehicleRegistration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/framework/entity/EntityManager.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(ParkedVehicleRegistration, "ParkedVehicleRegistration") {}

void ParkedVehicleRegistration::Start() {
    if (!GetComponent<VehicleInteractive>()) {
        GT_LOG_WARNING(GetGameObject().GetName()
                       << ": ParkedVehicleRegistration without a VehicleInteractive");
        return;
    }
    StartRoutine(WaitForRegistry());
}

engine::Routine ParkedVehicleRegistration::WaitForRegistry() {
    co_await engine::WaitUntil([] { return EntityManager::Instance() != nullptr; });
    // Looked up again because the component may have been removed during the wait.
    VehicleInteractive* seat = GetComponent<VehicleInteractive>();
    // A seat that already has an id (set up by someone else) keeps it.
    if (seat && seat->id == 0) seat->ForceInit(true);
}
