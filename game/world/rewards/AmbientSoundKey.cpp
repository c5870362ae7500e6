/*
 * Registers the fields of an ambient spot and of the library that lists such spots, under the
 * names given here.
 */
#include "game/world/rewards/AmbientSoundKey.h"

GT_DEFINE_TYPE(AmbientSoundKey, "AmbientSoundKey") {
    t.Field("keys", &AmbientSoundKey::keys)
        .Field("position", &AmbientSoundKey::position)
        .Field("volume", &AmbientSoundKey::volume)
        .Field("maxDistance", &AmbientSoundKey::maxDistance);
}

GT_DEFINE_TYPE(AmbientSoundLibrary, "AmbientSoundLibrary") {
    t.Field("ambientSounds", &AmbientSoundLibrary::ambientSounds);
}
