/*
 * Hands a placed spot's key and the audio listener to its AmbientSoundItem at Start; from there
 * the item runs itself, and with no item set nothing happens.
 */
#include "game/world/rewards/AmbientSoundLandmark.h"

#include "game/world/AudioListenerFollow.h"

GT_DEFINE_TYPE(AmbientSoundLandmark, "AmbientSoundLandmark") {
    t.Field("ambientSounds", &AmbientSoundLandmark::ambientSounds).Field("soundItem", &AmbientSoundLandmark::soundItem);
}

void AmbientSoundLandmark::Start() {
    AmbientSoundItem* item = soundItem.Get();
    if (!item) return;
    // Without a listener the item never plays.
    AudioListenerFollow* listener = AudioListenerFollow::Instance();
    item->Init(ambientSounds, listener ? &listener->GetTransform() : nullptr);
}
