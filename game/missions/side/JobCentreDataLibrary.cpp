/*
 * Turns the authored job list into records a board can show, and finds a job's mission asset by
 * id. BuildJobDetailData resolves icon addresses and marks a job without an asset unavailable;
 * GetMission searches the same list when a mission has to be generated.
 */
#include "game/missions/side/JobCentreDataLibrary.h"

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"

GT_DEFINE_TYPE(GameJobDetail, "GameJobDetail") {
    t.Field("Description", &GameJobDetail::Description).Field("Explanation", &GameJobDetail::Explanation);
}

GT_DEFINE_TYPE(GameJobData, "GameJobData") {
    t.Field("JobName", &GameJobData::JobName)
        .Field("JobDetails", &GameJobData::JobDetails)
        .Field("Data", &GameJobData::Data)
        .Field("icon", &GameJobData::icon);
}

GT_DEFINE_TYPE(JobCentreDataLibrary, "JobCentreDataLibrary") {
    t.Field("Jobs", &JobCentreDataLibrary::Jobs);
}

std::vector<JobDetail> GameJobData::GetDetail() const {
    std::vector<JobDetail> out;
    out.reserve(JobDetails.size());
    for (const GameJobDetail& d : JobDetails) out.push_back({d.Description, d.Explanation});
    return out;
}

void JobCentreDataLibrary::BuildJobDetailData(std::vector<JobDetailData>& result) const {
    result.clear();
    for (const GameJobData& job : Jobs) {
        JobDetailData d;
        // A job without an asset keeps its place with an empty id, so the record at index 2 still
        // belongs to Jobs[2].
        d.MissionId = job.Data ? job.Data->missionId : std::string();
        d.JobName = job.JobName;
        d.JobDetails = job.GetDetail();
        d.IsAvailable = job.Data != nullptr;
        if (!job.Data) GT_CLOG_WARNING("job '" << job.JobName << "' has no mission asset; listed unavailable");
        if (!job.icon.empty()) {
            d.icon = engine::ContentDatabase::Get().LoadAsset<engine::Sprite>(job.icon);
            if (!d.icon) GT_CLOG_WARNING("job '" << job.JobName << "': icon '" << job.icon << "' did not load; no picture");
        }
        result.push_back(std::move(d));
    }
}

// The pointer is borrowed: the job entry's shared pointer owns the asset, so callers must not
// delete it.
MissionCore::DataOfMission* JobCentreDataLibrary::GetMission(const std::string& id) const {
    for (const GameJobData& job : Jobs)
        if (job.Data && job.Data->missionId == id) return job.Data.get();
    return nullptr;
}
