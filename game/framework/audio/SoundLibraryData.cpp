/*
 * Registers the sound list so that content can fill it.
 */
#include "game/framework/audio/SoundLibraryData.h"

GT_DEFINE_TYPE(SoundLibraryData, "SoundLibraryData") {
    t.Field("ItemList", &SoundLibraryData::ItemList);
}
