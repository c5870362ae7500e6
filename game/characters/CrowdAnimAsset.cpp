/*
 * Registers the crowd clip tables, looks up a row by type in the table for the requested sex, and
 * checks both tables' clip rows.
 */
#include "game/characters/CrowdAnimAsset.h"

#include "game/characters/AnimClipList.h"

GT_DEFINE_TYPE(CrowdSetting, "CrowdSetting") {
    t.Field("Type", &CrowdSetting::Type).Field("Clips", &CrowdSetting::Clips);
}

GT_DEFINE_TYPE(CrowdAnimAsset, "CrowdAnimAsset") {
    t.Field("Groups", &CrowdAnimAsset::Groups).Field("FemaleGroups", &CrowdAnimAsset::FemaleGroups);
}

const CrowdSetting* CrowdAnimAsset::GetCrowd(CrowdType type, bool isFemale) const {
    for (const CrowdSetting& s : isFemale ? FemaleGroups : Groups)
        if (s.Type == type) return &s;
    return nullptr;
}

std::string CrowdAnimAsset::CheckLoaded() const {
    std::string e = CheckClipRows(Groups, &CrowdSetting::Clips, "Groups", "Clips");
    // Groups is reported first: FemaleGroups is checked when Groups gave no error, so one message
    // comes back at a time.
    return e.empty() ? CheckClipRows(FemaleGroups, &CrowdSetting::Clips, "FemaleGroups", "Clips") : e;
}
