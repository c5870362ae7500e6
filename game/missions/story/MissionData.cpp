/*
 * Registers the fields of the mission asset types by name and turns a MissionData asset into a
 * runtime Mission. Build copies the values, so progress is recorded on the Mission and not in the
 * asset, and Registrable then tells whether the result has usable tasks.
 */
#include "game/missions/story/MissionData.h"
#include "game/missions/story/Mission.h"

GT_DEFINE_TYPE(ActivityData, "ActivityData") {
    t.Field("ActivityId", &ActivityData::ActivityId);
}
GT_DEFINE_TYPE(ParamCheckData, "ParamCheckData") {
    t.Field("Type", &ParamCheckData::Type).Field("Data", &ParamCheckData::Data);
}
GT_DEFINE_TYPE(MissionTaskData, "MissionTaskData") {
    t.Field("MainActivity", &MissionTaskData::MainActivity).Field("ParamCheck", &MissionTaskData::ParamCheck);
}
GT_DEFINE_TYPE(MissionData, "MissionData") {
    t.Field("isNeedAddTrafficScene", &MissionData::isNeedAddTrafficScene)
        .Field("MissionId", &MissionData::MissionId)
        .Field("MissionName", &MissionData::MissionName)
        .Field("Description", &MissionData::Description)
        .Field("MissionTime", &MissionData::MissionTime)
        .Field("MissionType", &MissionData::MissionType)
        .Field("Img", &MissionData::Img)
        .Field("SceneName", &MissionData::SceneName)
        .Field("Tasks", &MissionData::Tasks);
}
GT_DEFINE_TYPE(ActiveData, "ActiveData") {
    t.Field("actionID", &ActiveData::actionID)
        .Field("actionName", &ActiveData::actionName)
        .Field("actionType", &ActiveData::actionType);
}

// Fields not copied keep their defaults: a new mission is not complete, and its missionEndType
// reads FAILED until an end is recorded.
std::shared_ptr<Mission> Mission::Build(const MissionData& data) {
    auto m = std::make_shared<Mission>();
    m->isNeedAddTrafficScene = data.isNeedAddTrafficScene;
    m->Id = data.MissionId;
    m->Name = data.MissionName;
    m->Description = data.Description;
    m->missionTime = data.MissionTime;
    m->MissionType = data.MissionType;
    m->Img = data.Img;
    m->SceneName = data.SceneName;
    // Keeps the asset's task order and starts every task as not complete. A task without an
    // activity is kept, not skipped, so that Registrable can notice it.
    for (const MissionTaskData& t : data.Tasks)
        m->Tasks.push_back(
            {t.MainActivity ? t.MainActivity->ActivityId : std::string(), t.ParamCheck, false});
    return m;
}

// Needs at least one task and an id on each: ids "a" and "b" pass, "a" and an empty one fail, and
// so does an empty list. An activity asset whose own id is empty is refused in the same way as a
// missing one.
bool Mission::Registrable() const {
    if (Tasks.empty()) return false;
    for (const MissionTask& t : Tasks)
        if (t.ActivityID.empty()) return false;
    return true;
}
