// The notice cards start the story mission clock; the link is made when this library loads.
#include "game/missions/story/MissionSystem.h"
#include "game/missions/story/StoryService.h"
#include "game/tutorials/cutscenes/TutorialHooks.h"

namespace {
[[maybe_unused]] const bool kLinked = [] {
    TutorialHooks::startMissionClock = [] {
        if (MissionSystem* service = StoryService::Find()) service->StartTickingTimeOfMission();
    };
    return true;
}();
}  // namespace
