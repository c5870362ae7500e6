/*
 * Builds story missions in memory and sets up the objects that run them, so a test can describe a
 * mission in a line of code. StoryMission turns a list of task specs into a MissionData, and
 * StartService hands such missions to a MissionSystem and creates the activity, police and manager
 * components beside it. The fixture's pointers stay null until StartService has run, so a test
 * calls it before it uses them.
 */
#pragma once
// A bare world with the story mission service, the police switch and the mission manager, and
// missions built in code.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/missions/story/ActivitySystem.h"
#include "game/missions/story/MissionData.h"
#include "game/missions/story/MissionManagerController.h"
#include "game/missions/story/MissionSystem.h"
#include "game/npc/police/PoliceManager.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {

struct TaskSpec {
    std::string activity;
    ParamType type = ParamType::EQUAL;
    std::string data = "CLEAR";
};

inline std::shared_ptr<MissionData> StoryMission(const std::string& id,
                                                 std::vector<TaskSpec> tasks = {{"go"}}, float time = 0,
                                                 TypeMission type = TypeMission::Player,
                                                 const std::string& scene = "") {
    auto m = std::make_shared<MissionData>();
    m->MissionId = id;
    // Both texts derive from the id, so tests can predict them: "defend" gives "Name defend" and
    // "About defend", which the HUD test compares with its labels.
    m->MissionName = "Name " + id;
    m->Description = "About " + id;
    m->MissionTime = time;
    m->MissionType = type;
    m->SceneName = scene;
    for (const TaskSpec& t : tasks) {
        MissionTaskData task;
        // An empty activity name leaves MainActivity null, which makes a task that has a parameter
        // check but no activity.
        if (!t.activity.empty()) {
            task.MainActivity = std::make_shared<ActivityData>();
            task.MainActivity->ActivityId = t.activity;
        }
        task.ParamCheck.Type = t.type;
        task.ParamCheck.Data = t.data;
        m->Tasks.push_back(task);
    }
    return m;
}

class StoryWorld : public WorldFixture {
protected:
    MissionSystem* service = nullptr;
    ActivitySystem* activity = nullptr;
    PoliceManager* police = nullptr;
    MissionManagerController* manager = nullptr;

    // Builds the service with these missions and starts it.
    void StartService(std::vector<std::shared_ptr<MissionData>> datas,
                      std::vector<std::shared_ptr<MissionData>> always = {}) {
        engine::GameObject* managers = CreateObject("Managers");
        service = managers->AddComponent<MissionSystem>();
        service->datas = std::move(datas);
        service->listAlwaysActiveMissionDatas = std::move(always);
        activity = managers->AddComponent<ActivitySystem>();
        activity->missionSystem = service;
        police = CreateObject("Police")->AddComponent<PoliceManager>();
        police->IsActive = true;
        manager = CreateObject("StoryMissions")->AddComponent<MissionManagerController>();
        // The lists and the police switch are set before this first frame, so whatever the
        // components do in it already sees them.
        StepFrames(1);
    }
};

}  // namespace gridtown::testing
