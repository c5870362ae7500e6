/*
 * Registers the reaction clips, draws a random one by level and sex, and checks both profile
 * lists.
 */
#include "game/characters/ReactionAnimAsset.h"

#include "engine/core/Random.h"
#include "game/characters/AnimClipList.h"

GT_DEFINE_TYPE(ReactionProfile, "ReactionProfile") {
    t.Field("Type", &ReactionProfile::Type).Field("clips", &ReactionProfile::clips);
}

GT_DEFINE_TYPE(ReactionAnimAsset, "ReactionAnimAsset") {
    t.Field("MaleProfile", &ReactionAnimAsset::MaleProfile)
        .Field("FemaleProfile", &ReactionAnimAsset::FemaleProfile);
}

std::string ReactionAnimAsset::GetRandomClip(ReactionType type, bool isFemale) const {
    for (const ReactionProfile& p : isFemale ? FemaleProfile : MaleProfile) {
        if (p.Type != type) continue;
        // A matching row without clips ends the search; a later row of the same type is not tried.
        if (p.clips.empty()) return {};
        return p.clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(p.clips.size())))];
    }
    return {};
}

// FemaleProfile is checked only when MaleProfile gives no message, so one message is returned at a
// time.
std::string ReactionAnimAsset::CheckLoaded() const {
    std::string e = CheckClipRows(MaleProfile, &ReactionProfile::clips, "MaleProfile", "clips");
    return e.empty() ? CheckClipRows(FemaleProfile, &ReactionProfile::clips, "FemaleProfile", "clips") : e;
}
