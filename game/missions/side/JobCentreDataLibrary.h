#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/ui/Sprite.h"
#include "game/missions/side/DataOfMission.h"

// One description line of a job's page.
struct GameJobDetail {
    GT_RECORD(GameJobDetail)
public:
    std::string Description;
    std::string Explanation;
};

struct JobDetail {
    std::string Description;
    std::string Explanation;
};

// A job of the job centre's board; without Data it is listed as unavailable.
struct GameJobData {
    GT_RECORD(GameJobData)
public:
    std::string JobName;
    std::vector<GameJobDetail> JobDetails;
    std::shared_ptr<MissionCore::DataOfMission> Data;
    std::string icon;  // sprite address

    std::vector<JobDetail> GetDetail() const;
};

// A job as the board shows it.
struct JobDetailData {
    std::string MissionId;
    std::string JobName;
    std::vector<JobDetail> JobDetails;
    bool IsAvailable = false;
    std::shared_ptr<engine::Sprite> icon;
};

class JobCentreDataLibrary : public engine::Asset {
    GT_TYPE(JobCentreDataLibrary, engine::Asset)
public:
    std::vector<GameJobData> Jobs;

    // One record per job, in order; an icon that does not load leaves the picture empty.
    void BuildJobDetailData(std::vector<JobDetailData>& result) const;
    // The first job whose data asset has this missionId; null when none.
    MissionCore::DataOfMission* GetMission(const std::string& id) const;
};
