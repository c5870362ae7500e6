#pragma once
#include <string>

#include "engine/core/Asset.h"
#include "game/missions/side/ISystemOfMission.h"

namespace MissionCore {

// Base of the mission data assets: each generates fresh mission records with its missionId.
class DataOfMission : public engine::Asset {
    GT_TYPE(DataOfMission, engine::Asset)
public:
    std::string missionId;

    // A new record, or null (logged, naming the asset) when the asset would make an unplayable
    // one; callers then show the mission as unavailable.
    virtual MissionPtr GenerateMission() = 0;

protected:
    // The asset's address, or its missionId for one made in code.
    std::string Label() const { return Address().empty() ? missionId : Address(); }
};

}  // namespace MissionCore
