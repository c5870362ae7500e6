/*
 * Plays the police siren from the physics step. FixedUpdate hands the fixed clock to Step, which
 * plays a sound only while the seat found in Awake has a driver and nextAudioTimer has been
 * reached.
 */
#include "game/vehicles/PoliceVehicleSirenAudioController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/framework/audio/SoundManager.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(PoliceVehicleSirenAudioController, "PoliceVehicleSirenAudioController") {
    t.Field("sirenSoundKey", &PoliceVehicleSirenAudioController::sirenSoundKey)
        .Field("range", &PoliceVehicleSirenAudioController::range)
        .Field("minRdPitch", &PoliceVehicleSirenAudioController::minRdPitch)
        .Field("maxRdPitch", &PoliceVehicleSirenAudioController::maxRdPitch)
        .Field("baseInterval", &PoliceVehicleSirenAudioController::baseInterval)
        .Field("randomInterval", &PoliceVehicleSirenAudioController::randomInterval);
}

void PoliceVehicleSirenAudioController::Awake() {
    vi = GetComponent<VehicleInteractive>();
}

double PoliceVehicleSirenAudioController::FixedNow() {
    return engine::Time::FixedTime();
}

bool PoliceVehicleSirenAudioController::Step(double now) {
    VehicleInteractive* seat = vi.Get();
    // The timer stands still while the seat is empty, so once it has run out the next driver sets
    // off the siren on the first step.
    if (!seat || !seat->IsHavingDriver() || now < nextAudioTimer) return false;
    GT_LOG_INFO("Play police sound!");
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlaySound(sirenSoundKey, 1, 1, 50, &GetTransform(),
                      engine::Random::Range(minRdPitch, maxRdPitch));
    // Counted from now, so a late step never causes catch-up plays: with baseInterval 3, a play at
    // 10.5 makes the next due at 13.5.
    nextAudioTimer = now + baseInterval;
    return true;
}
