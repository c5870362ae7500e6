// The story missions' member of the frame trace:
//   "storyMission": {"id", "task", "allCompleted"}: the current mission's id and task ("" when
//   none runs) and the goal flag; null without a service.
#include "engine/core/Value.h"
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/player/FrameTrace.h"

namespace {

engine::Value StoryMissionValue() {
    const MissionSystem* service = StoryService::Find();
    if (!service) return {};
    engine::Value v = engine::Value::MakeObject();
    v.Set("id", service->currentMissionId);
    v.Set("task", service->currentTaskId);
    v.Set("allCompleted", service->allCompleted);
    return v;
}

[[maybe_unused]] const bool kRegistered = (FrameTrace::AddValue("storyMission", StoryMissionValue), true);

}  // namespace
