/*
 * Picks a random voice line key for a talk group and logs keys the sound library lacks, once per
 * key.
 */
#include "game/npc/stress/TalkSoundData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

GT_DEFINE_TYPE(GroupSound, "GroupSound") {
    t.Field("typeTalk", &GroupSound::typeTalk).Field("TalkKeys", &GroupSound::TalkKeys);
}

GT_DEFINE_TYPE(TalkSoundData, "TalkSoundData") {
    t.Field("groupSounds", &TalkSoundData::groupSounds);
}

std::string TalkSoundData::GetIdTalk(TypeTalk type) const {
    for (const GroupSound& group : groupSounds) {
        if (group.typeTalk != type) continue;
        // The search ends at the first group of the type, so a later group of the same type is not
        // consulted.
        if (group.TalkKeys.empty()) return {};
        return group
            .TalkKeys[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(group.TalkKeys.size())))];
    }
    return {};
}

void TalkSoundData::WarnUnknownKey(const std::string& key) const {
    // insert reports true just for a key not yet in the set.
    if (warnedKeys_.insert(key).second) GT_CLOG_WARNING("the sound library has no talk line '" << key << "'");
}
