#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/framework/dev/DevTools.h"
#include "game/missions/story/DataMissionUIController.h"
#include "game/missions/story/DataTaskUIController.h"
#include "game/missions/story/MissionCurentTimeController.h"
#include "game/missions/ui/CreatePoolingMissionController.h"
#include "game/missions/ui/CreatePoolingTasksController.h"
#include "game/missions/ui/MissionUI.h"
#include "game/missions/ui/MissionUIController.h"
#include "game/missions/ui/TabMissionElementUI.h"
#include "game/missions/ui/TabMissionUI.h"
#include "game/missions/ui/TaskUI.h"
#include "game/missions/ui/TasksUIController.h"
#include "tests/game/missions/StoryMissionTestUtil.h"

namespace {

using engine::GameObject;
using gridtown::testing::StoryMission;

class StoryLists : public gridtown::testing::StoryWorld {
protected:
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = CreateObject(name);
        go->GetTransform().SetParent(&parent->GetTransform());
        return go;
    }
    static std::vector<std::string> ShownRows(GameObject* list) {
        std::vector<std::string> out;
        engine::Transform& t = list->GetTransform();
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            GameObject& row = t.GetChild(i)->GetGameObject();
            if (!row.ActiveSelf()) continue;
            const MissionUI* ui = row.GetComponent<MissionUI>();
            const TaskUI* task = row.GetComponent<TaskUI>();
            out.push_back(ui     ? ui->id
                          : task ? task->title->GetText() + ":" + task->content->GetText()
                                 : row.GetName());
        }
        return out;
    }
};

// Five rows are made up front; a sixth mission makes one more, which stays; a shorter list
// hides the surplus; clicking a row and Activate starts that mission.
TEST_F(StoryLists, TheMissionListGrowsItsPoolAndStartsTheChosenMission) {
    std::vector<std::shared_ptr<MissionData>> six;
    for (int i = 0; i < 6; ++i) six.push_back(StoryMission("m" + std::to_string(i)));
    StartService(six);
    GameObject* pools = CreateObject("Pools");
    auto* pool = pools->AddComponent<CreatePoolingMissionController>();
    GameObject* screen = CreateObject("MissionList");
    screen->SetActive(false);
    GameObject* templ = Child(pools, "Row");
    auto* rowUi = templ->AddComponent<MissionUI>();
    rowUi->missionName = Child(templ, "Label")->AddComponent<engine::Text>();
    templ->SetActive(false);
    pool->ItemUI.obj = templ;
    pool->ItemUI.Parent = &pools->GetTransform();
    auto* ui = screen->AddComponent<MissionUIController>();
    ui->listAvaliableMissions = Child(screen, "Rows");
    ui->missionRowTemplate = templ;
    ui->nameMission = Child(screen, "Name")->AddComponent<engine::Text>();
    ui->dataMissionUIController = screen->AddComponent<DataMissionUIController>();
    screen->SetActive(true);
    EXPECT_EQ(pool->ItemUI.ListObjects.size(), 5u);
    StepFrames(1);
    EXPECT_EQ(ShownRows(ui->listAvaliableMissions.Get()),
              (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5"}));
    EXPECT_EQ(pool->ItemUI.ListObjects.size(), 6u);

    service->datas.resize(2);
    ui->Refrest();
    EXPECT_EQ(ShownRows(ui->listAvaliableMissions.Get()), (std::vector<std::string>{"m0", "m1"}));
    EXPECT_EQ(pool->ItemUI.ListObjects.size(), 6u);

    ui->listAvaliableMissions->GetTransform().GetChild(1)->GetGameObject().GetComponent<MissionUI>()->Click();
    EXPECT_EQ(ui->nameMission->GetText(), "Name m1");
    int activated = 0;
    ui->OnActiveMission.Add([&] { ++activated; });
    ui->ActiveChosenMission();
    EXPECT_EQ(service->currentMissionId, "m1");
    EXPECT_EQ(activated, 1);
}

// A refresh keeps the list's first two children and lists the current mission's tasks.
TEST_F(StoryLists, TheTaskListKeepsItsHeadingAndShowsEachTask) {
    StartService({StoryMission("m", {{"first"}, {"second"}})});
    GameObject* pools = CreateObject("Pools");
    auto* pool = pools->AddComponent<CreatePoolingTasksController>();
    GameObject* templ = Child(pools, "TaskRow");
    auto* row = templ->AddComponent<TaskUI>();
    row->title = Child(templ, "Title")->AddComponent<engine::Text>();
    row->content = Child(templ, "Content")->AddComponent<engine::Text>();
    templ->SetActive(false);
    pool->ItemUI.obj = templ;
    pool->ItemUI.Parent = &pools->GetTransform();
    GameObject* screen = CreateObject("TaskList");
    screen->SetActive(false);
    auto* tasks = screen->AddComponent<TasksUIController>();
    GameObject* list = Child(screen, "Rows");
    Child(list, "Heading");
    Child(list, "MissionName");
    tasks->listTasks = list;
    tasks->taskRowTemplate = templ;
    tasks->dataTaskUIController = screen->AddComponent<DataTaskUIController>();
    screen->SetActive(true);
    EXPECT_EQ(ShownRows(list), (std::vector<std::string>{"Heading", "MissionName"}));

    ASSERT_TRUE(service->RegisterMission("m"));
    activity->OnDestination("first", "CLEAR");
    tasks->OnRefrest.Raise();
    EXPECT_EQ(ShownRows(list), (std::vector<std::string>{"Heading", "MissionName", "first:Task completed",
                                                         "second:Task not completed"}));
    tasks->OnRefrest.Raise();
    EXPECT_EQ(ShownRows(list).size(), 4u) << "rows are reused, not added";
}

// The developer tab: one element leaves only the template row; more make copies after it, and a
// reload drops the old copies. The driver registers its mission and reports by hand.
TEST_F(StoryLists, TheDeveloperTabAndDriverWorkBehindTheSwitch) {
    DevTools::SetEnabled(true);
    StartService({StoryMission("dev", {{"task", ParamType::GREATER_THAN, "2.5"}})});
    GameObject* tab = CreateObject("Tab");
    auto* ui = tab->AddComponent<Core::Test::UI::TabMissionUI>();
    GameObject* rows = Child(tab, "Rows");
    GameObject* sample = Child(rows, "Sample");
    auto* row = sample->AddComponent<Core::Test::UI::TabMissionElementUI>();
    row->Title = Child(sample, "Title")->AddComponent<engine::Text>();
    row->Content = Child(sample, "Content")->AddComponent<engine::Text>();
    ui->_rootTransform = &rows->GetTransform();
    ui->sampleRow = row;
    MissionDataWrapper three{{{"a", "1"}, {"b", "2"}, {"c", "3"}}};
    ui->LoadContent(three);
    EXPECT_EQ(rows->GetTransform().ChildCount(), 3u);
    ui->LoadContent(MissionDataWrapper{{{"only", "one"}}});
    EXPECT_EQ(rows->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(row->Title->GetText(), "only");
    EXPECT_EQ(row->Content->GetText(), "one");

    auto* driver = tab->AddComponent<MissionCurentTimeController>();
    driver->missionIdForRegister = "dev";
    StepFrames(1);
    driver->RegisterMissionTest();
    EXPECT_EQ(service->currentMissionId, "dev");
    EXPECT_TRUE(Logged("Register mission: [Name dev] - Status: Is Not Complete"));
    driver->taskId = "task";
    driver->paramCheck = "3";
    driver->OnDestination();
    EXPECT_EQ(service->previousMissionId, "dev") << "the one task passed, so the mission ends";
    DevTools::SetEnabled(false);
}

}  // namespace
