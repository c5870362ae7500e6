#pragma once
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

// One activity clip and the key scripts play it by.
struct NPCAnimationProfile {
    GT_RECORD(NPCAnimationProfile)
public:
    std::string Key;
    // Clip address.
    std::string AnimationClip;
};

// The activity clips pedestrians play on command (getting into and out of cars...).
class NPCActivityAnimationLibrary : public engine::Asset {
    GT_TYPE(NPCActivityAnimationLibrary, engine::Asset)
public:
    std::vector<NPCAnimationProfile> Profiles;

    // The clip of the first profile with that key; empty when none.
    std::string GetAnimationClipByKey(const std::string& key) const;
    std::string CheckLoaded() const override;
};
