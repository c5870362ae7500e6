/*
 * Binds the names of the sound id fields to their members; moveKey and hitKeys are lists, while
 * the other five hold a single id each.
 */
#include "game/characters/CharacterSoundKeyData.h"

GT_DEFINE_TYPE(CharacterSoundKeyData, "CharacterSoundKeyData") {
    t.Field("moveKey", &CharacterSoundKeyData::moveKey)
        .Field("hitKeys", &CharacterSoundKeyData::hitKeys)
        .Field("deadKey", &CharacterSoundKeyData::deadKey)
        .Field("openDoorKey", &CharacterSoundKeyData::openDoorKey)
        .Field("closeDoorKey", &CharacterSoundKeyData::closeDoorKey)
        .Field("fallKey", &CharacterSoundKeyData::fallKey)
        .Field("endJumpKey", &CharacterSoundKeyData::endJumpKey);
}
