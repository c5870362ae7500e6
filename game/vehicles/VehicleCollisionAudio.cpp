/*
 * Turns physics contacts of the local player's enabled car into one-shot sounds. The config
 * filters the contact, names its cooldown slot and works out the cue, while this component keeps
 * the time at which each slot may sound again.
 */
#include "game/vehicles/VehicleCollisionAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/audio/SoundManager.h"
#include "game/vehicles/VehicleCollisionAudioConfig.h"
#include "game/vehicles/VehicleController.h"
#include "game/vehicles/VehicleInteractive.h"

GT_DEFINE_TYPE(VehicleCollisionAudio, "VehicleCollisionAudio") {
    t.Field("config", &VehicleCollisionAudio::config);
}

void VehicleCollisionAudio::Start() {
    vc = GetComponent<VehicleController>();
    vi = GetComponent<VehicleInteractive>();
    if (!vc)
        GT_LOG_ERROR("VehicleCollisionAudio on " << GetGameObject().GetName() << ": no VehicleController");
}

bool VehicleCollisionAudio::HandleCollision(const engine::Collision& collision) {
    VehicleInteractive* seat = vi.Get();
    VehicleController* car = vc.Get();
    if (!seat || !car || !config || !car->IsCarEnabled() || !seat->IsLocal) return false;
    if (!config->CheckIfPlaySoundPossible(collision)) return false;
    // Slots cool down separately, so a scrape on one material does not mute a hit on another.
    const int slot = config->GetAudioId(collision);
    const double now = engine::Time::FixedTime();
    auto it = soundTimerDictionary.find(slot);
    // A slot that sounded at 10.0 with a cdTime of 0.5 stays mute until 10.5 and may sound again
    // exactly then.
    if (it != soundTimerDictionary.end() && it->second > now) return false;
    const auto cue = config->CalculateAudioCue(collision, car);
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlaySound(cue.key, cue.volume, 1, 20, &GetTransform(), cue.pitch);
    soundTimerDictionary[slot] = now + cue.cdTime;
    return true;
}
