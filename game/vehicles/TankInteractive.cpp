/*
 * Puts a driver in the tank's seat and switches the driving, aiming and firing components and the
 * camera on, but only for the local player. Awake ties StandDown to the seat's release and
 * OnWrecked to the death of the vehicle, so both switch the same set off. They differ in the seat
 * marker, which returns after a release and stays hidden on a wreck.
 */
#include "game/vehicles/TankInteractive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/Interactor.h"
#include "game/vehicles/TankKit.h"
#include "game/vehicles/VehicleHealth.h"

GT_DEFINE_TYPE(TankInteractive, "TankInteractive") {
    t.Field("SitPos", &TankInteractive::SitPos)
        .Field("driveControl", &TankInteractive::driveControl)
        .Field("aimControl", &TankInteractive::aimControl)
        .Field("fireControl", &TankInteractive::fireControl)
        .Field("targetCamera", &TankInteractive::targetCamera);
}

void TankInteractive::OnInteract(Interactor* interactor) {
    if (!interactor) return;
    _driverId = interactor->Id();
    EntityManager* registry = EntityManager::Instance();
    engine::GameObject* driver = nullptr;
    if (!registry || !registry->TryGetObjectById(_driverId, driver)) return;
    _driverEntity = driver->GetComponent<Entity>();
    _currentInteractTime = InteractTime();
    if (engine::Transform* marker = SitPos.Get()) marker->GetGameObject().SetActive(false);
    const Entity* entity = _driverEntity.Get();
    // The kit reads the player's own controls, so any other driver stops here; otherwise the
    // player's axes would move a tank someone else sits in.
    if (!entity || !entity->IsLocal) return;
    if (auto* c = driveControl.Get()) c->SetEnabled(true);
    if (auto* c = aimControl.Get()) c->SetEnabled(true);
    if (auto* c = fireControl.Get()) c->SetEnabled(true);
    if (engine::GameObject* camera = targetCamera.Get()) camera->SetActive(true);
}

void TankInteractive::Awake() {
    VehicleInteractive::Awake();
    // Left on, the kit would keep driving and firing from the on-foot keys after the exit.
    OnReleaseControlEvt.AddOnce(this, &TankInteractive::StandDown);
    if (VehicleHealth* health = vehicleHealth.Get()) health->OnDeathEvt().AddOnce(this, &TankInteractive::OnWrecked);
}

void TankInteractive::StandDown() {
    if (auto* c = driveControl.Get()) c->SetEnabled(false);
    if (auto* c = aimControl.Get()) c->SetEnabled(false);
    if (auto* c = fireControl.Get()) c->SetEnabled(false);
    if (engine::GameObject* camera = targetCamera.Get()) camera->SetActive(false);
    if (engine::Transform* marker = SitPos.Get()) marker->GetGameObject().SetActive(true);
}

void TankInteractive::OnWrecked() {
    StandDown();
    // StandDown has just shown the marker again, so hiding it must come after that call.
    if (engine::Transform* marker = SitPos.Get()) marker->GetGameObject().SetActive(false);
}
