// The side missions' members of the frame trace:
//   "sideMission": {"id", "status", "taskIndex", "taskStatus"} of the current mission, or null
//   when none is current (or there is no service).
//   "missionPoints": {"shown": mission ids of the city points whose marker shows, "offer": the
//   offer popup's title while it shows (else null), "result": "win", "lose" or null, "finished":
//   the stored finished mission ids}, or null without points.
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/missions/side/RegisterMission.h"
#include "game/missions/ui/MissionDoneUIController.h"
#include "game/player/FrameTrace.h"
#include "game/ui/MissionDetailsUIController.h"
#include "engine/ui/Text.h"

namespace {

engine::Value SideMissionValue() {
    MissionCore::ISystemOfMission* service = MissionCore::ISystemOfMission::Instance();
    if (!service || !service->currentMission()) return {};
    const MissionCore::MissionForGameplay& m = *service->currentMission();
    engine::Value v = engine::Value::MakeObject();
    v.Set("id", m.Id);
    v.Set("status", static_cast<int>(m.statusMission));
    v.Set("taskIndex", m.currentIndexTask);
    const int i = m.currentIndexTask;
    v.Set("taskStatus", i >= 0 && i < static_cast<int>(m.tasks.size())
                            ? engine::Value(static_cast<int>(m.tasks[static_cast<size_t>(i)]->StatusTask))
                            : engine::Value());
    return v;
}

engine::Value MissionPointsValue() {
    engine::World* world = engine::World::Current();
    if (!world) return {};
    const auto points = world->FindObjectsOfType<RegisterMission>(true);
    if (points.empty()) return {};
    engine::Value shown = engine::Value::MakeArray();
    for (const RegisterMission* p : points)
        if (p->mission && p->missionFX && p->missionFX->ActiveSelf()) shown.Push(p->mission->missionId);
    engine::Value v = engine::Value::MakeObject();
    v.Set("shown", shown);
    const auto* offer = world->FindObjectOfType<MissionDetailsUIController>(true);
    v.Set("offer", offer && offer->IsShown() && offer->nameMission ? engine::Value(offer->nameMission->GetText())
                                                                   : engine::Value());
    const auto* result = world->FindObjectOfType<MissionDoneUIController>(true);
    engine::Value page;
    if (result && result->IsShown())
        page = result->panelWin && result->panelWin->ActiveSelf() ? engine::Value("win") : engine::Value("lose");
    v.Set("result", page);
    engine::Value finished = engine::Value::MakeArray();
    if (AchievementRewardManager* store = AchievementRewardManager::Instance())
        if (const MissionTutorialProgress* record = store->SubMissionTutorialProgress())
            for (const std::string& id : record->FinishMissions) finished.Push(id);
    v.Set("finished", finished);
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("sideMission", SideMissionValue), true);
[[maybe_unused]] const bool kPointsRegistered = (FrameTrace::AddValue("missionPoints", MissionPointsValue), true);

}  // namespace
