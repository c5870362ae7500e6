#pragma once
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "game/missions/side/DataOfMission.h"

namespace MissionCore {

// The catalogue of mission assets, read by the developer tools.
class ListRegisterMission : public engine::Asset {
    GT_TYPE(ListRegisterMission, engine::Asset)
public:
    std::vector<std::shared_ptr<DataOfMission>> listMissionData;

    const std::vector<std::shared_ptr<DataOfMission>>& GetData() const { return listMissionData; }
};

}  // namespace MissionCore
