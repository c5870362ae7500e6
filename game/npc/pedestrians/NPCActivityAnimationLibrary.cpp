/*
 * Finds activity clip addresses by key and submits the whole list to the shared clip check.
 */
#include "game/npc/pedestrians/NPCActivityAnimationLibrary.h"

#include "game/characters/AnimClipList.h"

GT_DEFINE_TYPE(NPCAnimationProfile, "NPCAnimationProfile") {
    t.Field("Key", &NPCAnimationProfile::Key).Field("AnimationClip", &NPCAnimationProfile::AnimationClip);
}

GT_DEFINE_TYPE(NPCActivityAnimationLibrary, "NPCActivityAnimationLibrary") {
    t.Field("Profiles", &NPCActivityAnimationLibrary::Profiles);
}

// Searches in list order, so with a repeated key the later profile is never returned.
std::string NPCActivityAnimationLibrary::GetAnimationClipByKey(const std::string& key) const {
    for (const NPCAnimationProfile& profile : Profiles)
        if (profile.Key == key) return profile.AnimationClip;
    return {};
}

// Checks each profile's address, even one its key cannot reach, and passes CheckClipAddresses'
// answer on unchanged.
std::string NPCActivityAnimationLibrary::CheckLoaded() const {
    std::vector<std::string> clips;
    for (const NPCAnimationProfile& profile : Profiles) clips.push_back(profile.AnimationClip);
    return CheckClipAddresses(clips, "Profiles");
}
