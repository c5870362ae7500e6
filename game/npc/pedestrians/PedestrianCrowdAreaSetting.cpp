/*
 * Holds hand-placed crowd slots and the checks for them. CheckLoaded() judges the streaming radii,
 * while ValidateFile() and HasThisID() are authoring helpers that walk all slots and write to the
 * log without changing any data.
 */
#include "game/npc/pedestrians/PedestrianCrowdAreaSetting.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(PedestrianInfoData, "PedestrianInfoData") {
    t.Field("GraphicIndex", &PedestrianInfoData::GraphicIndex)
        .Field("InitStateIndex", &PedestrianInfoData::InitStateIndex)
        .Field("Position", &PedestrianInfoData::Position)
        .Field("Rotation", &PedestrianInfoData::Rotation)
        .Field("CrowdType", &PedestrianInfoData::CrowdType);
}

GT_DEFINE_TYPE(CrowdAreaSetting, "CrowdAreaSetting") {
    t.Field("PedestrianData", &CrowdAreaSetting::PedestrianData);
}

GT_DEFINE_TYPE(PedestrianCrowdAreaSetting, "PedestrianCrowdAreaSetting") {
    t.Field("Crowds", &PedestrianCrowdAreaSetting::Crowds)
        .Field("checkRuntime", &PedestrianCrowdAreaSetting::checkRuntime)
        .Field("activeDistance", &PedestrianCrowdAreaSetting::activeDistance)
        .Field("closeDistance", &PedestrianCrowdAreaSetting::closeDistance);
}

void PedestrianCrowdAreaSetting::ValidateFile() const {
    // -1 is the default index, so this also finds slots whose skin was never filled in.
    for (const CrowdAreaSetting& crowd : Crowds)
        for (const PedestrianInfoData& slot : crowd.PedestrianData)
            if (slot.GraphicIndex == -1) GT_CLOG_ERROR("there was an issue on converting the map ");
}

// Set checkRuntime to the wanted skin id first. An error line here means the id was found, not
// that the data is broken.
void PedestrianCrowdAreaSetting::HasThisID() const {
    for (const CrowdAreaSetting& crowd : Crowds)
        for (const PedestrianInfoData& slot : crowd.PedestrianData)
            if (slot.GraphicIndex == checkRuntime) GT_CLOG_ERROR("have this data");
}

// Both tests are negated so that a NaN radius is rejected as well. The defaults 30 and 50 pass,
// while 30 and 30 are refused because the release radius must be strictly larger.
std::string PedestrianCrowdAreaSetting::CheckLoaded() const {
    // Streaming keeps a record live until it is at or beyond the release radius: a release
    // radius inside the spawn radius would spawn and release the same slot every step.
    if (!(activeDistance > 0) || !(closeDistance > activeDistance))
        return "closeDistance must lie beyond activeDistance (> 0)";
    return {};
}
