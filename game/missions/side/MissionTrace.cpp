// The side missions' member of the frame trace:
//   "sideMission": {"id", "status", "taskIndex", "taskStatus"} of the current mission, or null
//   when none is current (or there is no service).
#include "engine/core/Value.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/player/FrameTrace.h"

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

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("sideMission", SideMissionValue), true);

}  // namespace
