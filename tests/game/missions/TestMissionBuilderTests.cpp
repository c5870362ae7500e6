/*
 * Presses the buttons of a mission test panel by calling its methods, and reads the outcome from
 * the captured log and the service. The panel's missionId chooses what the lookups and task steps
 * act on, while the service holds the missions. Without a service the buttons come down to one
 * warning each.
 */
#include <gtest/gtest.h>

#include <string>

#include "MissionTestUtil.h"
#include "engine/content/ContentDatabase.h"
#include "game/framework/dev/DevTools.h"
#include "game/missions/side/TestMissionBuilder.h"
#include "tests/support/LogCapture.h"

namespace {

using gridtown::testing::LogCapture;

class MissionPanel : public gridtown::testing::MissionWorld {
protected:
    void SetUp() override {
        MissionWorld::SetUp();
        // The developer switch is global, so TearDown turns it off again for the tests that
        // follow.
        DevTools::SetEnabled(true);
        panel = CreateObject("Panel")->AddComponent<TestMissionBuilder>();
        panel->missionId = "A";
    }
    void TearDown() override {
        DevTools::SetEnabled(false);
        MissionWorld::TearDown();
    }
    TestMissionBuilder* panel = nullptr;
};

TEST_F(MissionPanel, WithoutAServiceEachButtonSaysSo) {
    LogCapture log(engine::LogLevel::Warning);
    panel->AddMission();
    panel->RegisterMission();
    panel->DoTask();
    panel->ShowInfo();
    panel->Show();
    // Five calls and five lines: a button logs one warning and stops there.
    ASSERT_EQ(log.lines.size(), 5u);
    for (const std::string& line : log.lines)
        EXPECT_NE(line.find("no side-mission service"), std::string::npos) << line;
}

TEST_F(MissionPanel, ListsLooksUpAndAdvancesMissionsOnTheService) {
    MissionManager* service = StartService();
    LogCapture log(engine::LogLevel::Info);
    panel->Show();
    EXPECT_NE(log.Find(engine::LogLevel::Error, {"No mission available"}), "");

    service->AddMission(gridtown::testing::KillMission("A", 2));
    panel->ShowInfo();
    EXPECT_NE(log.Find(engine::LogLevel::Info, {"Mission ID: A - status: "}), "");
    EXPECT_NE(log.Find(engine::LogLevel::Info, {"Task ID: task0 - status: "}), "");

    panel->RegisterMission();
    // One call finishes one task: task0 becomes Done and task1 turns Active in its place.
    panel->DoTask();
    MissionCore::MissionPtr a;
    ASSERT_TRUE(service->TryGetMissionById("A", a));
    EXPECT_EQ(a->tasks[0]->StatusTask, MissionCore::ITaskOfMission::Status::Done);
    panel->Show();
    EXPECT_NE(log.Find(engine::LogLevel::Info, {"Task ID(A): task0 - status: Done"}), "");
    EXPECT_NE(log.Find(engine::LogLevel::Info, {"Task ID(A): task1 - status: Active"}), "");

    panel->missionId = "missing";
    panel->ShowInfo();
    EXPECT_NE(log.Find(engine::LogLevel::Error, {"This mission not available"}), "");
    // An empty id leaves the service alone.
    panel->missionId.clear();
    // The count is compared because an empty id must pass in silence, unlike the unknown id above,
    // which logs an error.
    const size_t before = log.lines.size();
    panel->DoTask();
    panel->ShowInfo();
    EXPECT_EQ(log.lines.size(), before);
}

TEST_F(MissionPanel, AddMissionGeneratesEveryMissionOfTheList) {
    MissionManager* service = StartService();
    panel->LibraryMission = engine::ContentDatabase::Get().LoadAsset<MissionCore::ListRegisterMission>(
        "data/missions/AllSideMissions.json");
    ASSERT_NE(panel->LibraryMission, nullptr);
    panel->AddMission();
    for (const auto& data : panel->LibraryMission->GetData()) {
        // An empty entry has no id to look for.
        if (!data) continue;
        EXPECT_TRUE(service->HasMission(data->missionId)) << data->missionId;
    }
}

}  // namespace
