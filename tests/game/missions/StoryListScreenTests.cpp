/*
 * Drives the story mission screens, their row pools, the developer tab and the collider collector
 * in a test world, and reads the outcome from the object tree, the label texts and the service.
 * Tests that need missions start the service first, wire the components by hand, then step frames,
 * press buttons or raise events and look at which rows are on. The HUD test instead takes its
 * wiring from a content template. The pools follow one rule: a row that is off is free and a row
 * that is on is in use, so hiding rows is enough to reuse them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/framework/dev/DevTools.h"
#include "game/missions/story/DataMissionUIController.h"
#include "game/missions/story/DataTaskUIController.h"
#include "game/missions/story/MissionCurentTimeController.h"
#include "game/missions/ui/CreatePoolingMissionController.h"
#include "game/missions/ui/CreatePoolingItemController.h"
#include "game/missions/ui/CreatePoolingTasksController.h"
#include "game/missions/story/GetAllColliderContronller.h"
#include "game/missions/ui/ItemUI.h"
#include "game/missions/ui/ObjectPool.h"
#include "game/missions/ui/ShopUIController.h"
#include "game/missions/ui/MissionUI.h"
#include "game/missions/ui/MissionUIController.h"
#include "game/missions/ui/TabMissionElementUI.h"
#include "game/missions/ui/TabMissionUI.h"
#include "game/missions/ui/TaskUI.h"
#include "game/missions/ui/TasksUIController.h"
#include "tests/game/missions/StoryMissionTestUtil.h"
#include "tests/support/EventTape.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::GameObject;
using gridtown::testing::StoryMission;

// Adds list helpers to StoryWorld, from which the tests also take the service, the activity,
// object creation and frame stepping.
class StoryLists : public gridtown::testing::StoryWorld {
protected:
    // Children are indexed in the order they are attached, and tests below rely on that, for
    // instance when the first two children of a list must be its headings.
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = CreateObject(name);
        go->GetTransform().SetParent(&parent->GetTransform());
        return go;
    }
    // Turns a list into text that one comparison can check. Children are read in sibling order and
    // skipped by their own flag, so rows hidden by a refresh drop out while the result does not
    // depend on whether the list's parents are active.
    static std::vector<std::string> ShownRows(GameObject* list) {
        std::vector<std::string> out;
        engine::Transform& t = list->GetTransform();
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            GameObject& row = t.GetChild(i)->GetGameObject();
            if (!row.ActiveSelf()) continue;
            const MissionUI* ui = row.GetComponent<MissionUI>();
            const TaskUI* task = row.GetComponent<TaskUI>();
            // A mission row gives its id, a task row gives "title:content", and a child with
            // neither component, such as a heading, gives its object name.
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
    // The screen stays off until its fields are set, so nothing the controller does on becoming
    // active can find them empty.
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
    // Checked before the first frame step: the five rows exist by now, and the sixth is made
    // during the step that follows, once the list has to show six missions.
    EXPECT_EQ(pool->ItemUI.ListObjects.size(), 5u);
    StepFrames(1);
    EXPECT_EQ(ShownRows(ui->listAvaliableMissions.Get()),
              (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5"}));
    EXPECT_EQ(pool->ItemUI.ListObjects.size(), 6u);

    // The list is cut behind the screen's back, so the rows change with the explicit refresh. Rows
    // for m2 to m5 go off but stay in the pool, which is why its size is still 6.
    service->datas.resize(2);
    ui->Refrest();
    EXPECT_EQ(ShownRows(ui->listAvaliableMissions.Get()), (std::vector<std::string>{"m0", "m1"}));
    EXPECT_EQ(pool->ItemUI.ListObjects.size(), 6u);

    // Index 1 is the second row, m1. The click goes through the row's own handler and has to reach
    // the controller, which then fills the name label.
    ui->listAvaliableMissions->GetTransform().GetChild(1)->GetGameObject().GetComponent<MissionUI>()->Click();
    EXPECT_EQ(ui->nameMission->GetText(), "Name m1");
    int activated = 0;
    ui->OnActiveMission.Add([&] { ++activated; });
    // Starting takes no id: the controller uses the row chosen by the click, so a click has to
    // come first.
    ui->ActiveChosenMission();
    EXPECT_EQ(service->currentMissionId, "m1");
    EXPECT_EQ(activated, 1);
}

// A refresh keeps the list's first two children and lists the current mission's tasks.
TEST_F(StoryLists, TheTaskListKeepsItsHeadingAndShowsEachTask) {
    // Two tasks with default checks, so a "CLEAR" report passes them. After one report the list
    // has to show both states side by side.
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
    // These two stand for the children that a refresh must leave alone. They have no TaskUI, so
    // ShownRows reports them by name.
    Child(list, "Heading");
    Child(list, "MissionName");
    tasks->listTasks = list;
    tasks->taskRowTemplate = templ;
    tasks->dataTaskUIController = screen->AddComponent<DataTaskUIController>();
    screen->SetActive(true);
    // No mission is registered yet, so the list has no tasks to add to its two fixed children.
    EXPECT_EQ(ShownRows(list), (std::vector<std::string>{"Heading", "MissionName"}));

    ASSERT_TRUE(service->RegisterMission("m"));
    activity->OnDestination("first", "CLEAR");
    // The controller redraws through its own event. Raising it by hand shows the new state without
    // stepping a frame.
    tasks->OnRefrest.Raise();
    EXPECT_EQ(ShownRows(list), (std::vector<std::string>{"Heading", "MissionName", "first:Task completed",
                                                         "second:Task not completed"}));
    // A second refresh with nothing changed: two fixed children plus two task rows must again make
    // 4. Rows added anew would make 6.
    tasks->OnRefrest.Raise();
    EXPECT_EQ(ShownRows(list).size(), 4u) << "rows are reused, not added";
}

// The developer tab: one element leaves only the template row; more make copies after it, and a
// reload drops the old copies. The driver registers its mission and reports by hand.
TEST_F(StoryLists, TheDeveloperTabAndDriverWorkBehindTheSwitch) {
    // The switch is static and does not belong to the fixture's world, so the test turns it off
    // again at its end to keep it from reaching later tests.
    DevTools::SetEnabled(true);
    StartService({StoryMission("dev", {{"task", ParamType::GREATER_THAN, "2.5"}})});
    GameObject* tab = CreateObject("Tab");
    auto* ui = tab->AddComponent<Core::Test::UI::TabMissionUI>();
    GameObject* rows = Child(tab, "Rows");
    GameObject* sample = Child(rows, "Sample");
    auto* row = sample->AddComponent<Core::Test::UI::TabMissionElementUI>();
    row->Title = Child(sample, "Title")->AddComponent<engine::Text>();
    row->Content = Child(sample, "Content")->AddComponent<engine::Text>();
    // The sample sits under the root it is copied into, so it counts as a child in the checks
    // below.
    ui->_rootTransform = &rows->GetTransform();
    ui->sampleRow = row;
    // The outer braces build the wrapper, the next its list, and the inner ones a title and
    // content pair. Three entries give three children: the sample itself plus two copies.
    MissionDataWrapper three{{{"a", "1"}, {"b", "2"}, {"c", "3"}}};
    ui->LoadContent(three);
    EXPECT_EQ(rows->GetTransform().ChildCount(), 3u);
    // The count is read with no frame step after the call, so the old copies must have left the
    // parent by the time LoadContent returns. The sample itself carries the single entry, as its
    // two labels show.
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
    // The task asks for more than 2.5, so a report of 3 passes and, being the only task, ends the
    // mission.
    driver->paramCheck = "3";
    driver->OnDestination();
    // No time is stepped after the report, so previousMissionId is already set when the end begins
    // and does not wait for the end delay.
    EXPECT_EQ(service->previousMissionId, "dev") << "the one task passed, so the mission ends";
    DevTools::SetEnabled(false);
}

// The story HUD as the City loads it: the shop shell's pool holds five item rows; refresh and
// reopening hide whatever the list shows, buy is only an event, close hides the screen. The
// selection pools load their rows from content at the amounts the HUD gives.
TEST_F(StoryLists, TheHudCarriesTheShopShellAndTheSelectionPools) {
    GameObject* hud = engine::Instantiate(engine::TemplateRef{"ui/StoryMissions.json"});
    ASSERT_NE(hud, nullptr);
    StepFrames(1);
    auto* items = World().FindObjectOfType<CreatePoolingItemController>();
    // The shop screen starts inactive, so the search has to be told to include inactive objects.
    auto* shop = World().FindObjectOfType<ShopUIController>(true);
    ASSERT_NE(items, nullptr);
    ASSERT_NE(shop, nullptr);
    GameObject& screen = shop->GetGameObject();
    EXPECT_FALSE(screen.ActiveSelf());
    screen.SetActive(true);
    StepFrames(1);
    EXPECT_EQ(items->ItemUI.ListObjects.size(), 5u);

    // The pool hands out a row that is still off. The caller fills it, moves it under the list and
    // switches it on.
    GameObject* row = items->ItemUI.GetPooledObject();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetComponent<ItemUI>(), nullptr);
    row->GetComponent<ItemUI>()->SetItem("id", "Name", "About");
    EXPECT_EQ(row->GetComponent<ItemUI>()->itemName->GetText(), "Name");
    // Refresh works on the children of listItemShop, so the row has to be moved there before the
    // button can hide it.
    row->GetTransform().SetParent(&shop->listItemShop->GetTransform(), false);
    row->SetActive(true);
    shop->refrestBtn->Press();
    EXPECT_FALSE(row->ActiveSelf());

    int bought = 0;
    // The counter is captured by reference and declared before the tape, so it is destroyed after
    // the tape that bound it.
    gridtown::testing::EventTape tape;
    tape.Bind(shop->OnBuyItem, [&] { ++bought; });
    shop->BuyBtn->Press();
    EXPECT_EQ(bought, 1);
    shop->closeShopBtn->Press();
    EXPECT_FALSE(screen.ActiveSelf());

    ObjectPool* pools = ObjectPool::Instance();
    ASSERT_NE(pools, nullptr);
    // Pairs a pool with the name of its row template and the number of copies expected. Two pools
    // share the name "TypeItem", so a failure message with that name can mean either.
    const struct {
        PoolElement* pool;
        const char* row;
        size_t copies;
    } cases[] = {{&pools->TypeItemUI, "TypeItem", 2}, {&pools->ItemUI, "Item", 4},
                 {&pools->TypeItemTransportUI, "TypeItem", 2}, {&pools->ItemTransportUI, "ItemTransport", 4},
                 {&pools->ItemPlayerUI, "ItemPlayer", 4}};
    for (const auto& c : cases) {
        ASSERT_TRUE(c.pool->obj) << c.row;
        EXPECT_EQ(c.pool->obj->GetName(), c.row);
        // The template and its copies must be off, because a row that is on would count as taken
        // before anyone asked for it.
        EXPECT_FALSE(c.pool->obj->ActiveSelf());
        EXPECT_EQ(c.pool->ListObjects.size(), c.copies) << c.row;
        for (const auto& copy : c.pool->ListObjects) EXPECT_FALSE(copy->ActiveSelf());
    }
}

// All copies in use: one more is made and kept. A row missing from content leaves the pool
// empty with one error line, and asking it for a row is harmless.
TEST_F(StoryLists, ASelectionPoolGrowsAndAMissingRowLeavesItEmpty) {
    GameObject* holder = CreateObject("Pools");
    PoolElement pool;
    // The amount has to be set before CreatePooling, which makes that many copies.
    pool.amount = 1;
    pool.CreatePooling("Item", &holder->GetTransform());
    ASSERT_EQ(pool.ListObjects.size(), 1u);
    GameObject* first = pool.GetPooledObject();
    ASSERT_EQ(first, pool.ListObjects[0].Get());
    // GetPooledObject does not mark the row as taken; switching it on does. Without this line the
    // next call could return the same row and the pool would stay at 1 instead of growing to 2.
    first->SetActive(true);
    GameObject* second = pool.GetPooledObject();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(pool.ListObjects.size(), 2u);

    gridtown::testing::LogCapture log;
    PoolElement missing;
    missing.amount = 3;
    missing.CreatePooling("NoSuchRow", &holder->GetTransform());
    EXPECT_TRUE(log.Contains("selection row 'NoSuchRow' does not load"));
    EXPECT_TRUE(missing.ListObjects.empty());
    // With no template there is nothing to copy, so the pool cannot grow and returns null. Callers
    // have to check for that.
    EXPECT_EQ(missing.GetPooledObject(), nullptr);
}

// One entry per child whose own flag is on, in order, even under an inactive parent; a child
// without a collider gives an empty entry; the list is rebuilt on each call.
TEST_F(StoryLists, TheColliderCollectorListsActiveChildrenInOrder) {
    GameObject* parent = CreateObject("Targets");
    auto* collector = parent->AddComponent<GetAllColliderContronller>();
    // The collector reads the children of ParentCollider. Here that is the object it sits on,
    // though the field lets it be another one.
    collector->ParentCollider = parent;
    GameObject* a = Child(parent, "A");
    auto* ca = a->AddComponent<engine::BoxCollider>();
    GameObject* off = Child(parent, "Off");
    off->AddComponent<engine::BoxCollider>();
    off->SetActive(false);
    // An active child without a collider still takes a place in the result, so entries line up
    // with the active children and may be null.
    Child(parent, "Bare");
    GameObject* d = Child(parent, "D");
    auto* cd = d->AddComponent<engine::BoxCollider>();
    // The collector looks at direct children alone, so this collider must not appear even though
    // its parent A is listed.
    Child(a, "Grandchild")->AddComponent<engine::BoxCollider>();
    StepFrames(1);
    EXPECT_EQ(GetAllColliderContronller::Instance(), collector);

    // Asks the collector afresh each time and unwraps the handles to raw pointers, so that null
    // entries can be compared too.
    auto listed = [&] {
        std::vector<const engine::Collider*> out;
        for (const auto& c : collector->listColliderTarget()) out.push_back(c.Get());
        return out;
    };
    EXPECT_EQ(listed(), (std::vector<const engine::Collider*>{ca, nullptr, cd}));
    parent->SetActive(false);
    EXPECT_EQ(listed(), (std::vector<const engine::Collider*>{ca, nullptr, cd}));
    // D goes and Bare's empty entry remains, so the list shrinks from three entries to two.
    d->SetActive(false);
    EXPECT_EQ(listed(), (std::vector<const engine::Collider*>{ca, nullptr}));
}

}  // namespace
