#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"

// How strongly an NPC reacts; the reaction model reports it, the animator shows it.
enum class ReactionType : int { MINOR = 0, MILD = 1, EXTREME = 2 };

struct ReactionProfile {
    GT_RECORD(ReactionProfile)
public:
    ReactionType Type = ReactionType::MINOR;
    // Clip addresses.
    std::vector<std::string> clips;
};

// Reaction clips by reaction level and sex.
class ReactionAnimAsset : public engine::Asset {
    GT_TYPE(ReactionAnimAsset, engine::Asset)
public:
    std::vector<ReactionProfile> MaleProfile;
    std::vector<ReactionProfile> FemaleProfile;

    // A clip of the first profile of that type, drawn uniformly; empty when there is none.
    std::string GetRandomClip(ReactionType type, bool isFemale) const;
    std::string CheckLoaded() const override;
};
