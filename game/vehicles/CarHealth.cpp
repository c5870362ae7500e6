/*
 * Drains health by the force and mass factor of each damage event. Start subscribes to the damage
 * component and OnDestroy unsubscribes; once health is down to a tenth of the maximum, a hard
 * enough hit blocks the car's controls and raises the crash event.
 */
#include "game/vehicles/CarHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/vehicles/CarControllerKit.h"

GT_DEFINE_TYPE(CarHealth, "CarHealth") {
    t.Field("MaxHealth", &CarHealth::MaxHealth).Field("CurrentHealth", &CarHealth::CurrentHealth);
}

void CarHealth::Start() {
    carController = GetComponent<KitCarController>();
    damageController = GetComponent<KitVehicleDamage>();
    CurrentHealth = MaxHealth;
    KitVehicleDamage* damage = damageController.Get();
    GT_FAIL_IF(!damage, GetGameObject().GetName()
                            << ": CarHealth without a KitVehicleDamage; it never crashes");
    damage->OnDamage.AddOnce(this, &CarHealth::OnDamageCallback);
}

void CarHealth::OnDestroy() {
    if (KitVehicleDamage* damage = damageController.Get())
        damage->OnDamage.Remove(this, &CarHealth::OnDamageCallback);
}

void CarHealth::OnDamageCallback(glm::vec3 point, glm::vec3 force, glm::vec3 normal, float massFactor) {
    const float f = glm::length(force);
    CurrentHealth -= f * massFactor;
    // With MaxHealth 100 the limit is 10: health 15 hit by force 30 at factor 0.2 drops to 9, and
    // 30 exceeds 25, so it crashes.
    if (CurrentHealth > MaxHealth * 0.1f) return;
    if (f > kCrashForce) {
        if (KitCarController* car = carController.Get()) car->ControlBlocked = true;
        OnCrashEvt.Raise();
    }
    CurrentHealth = 0;
}
