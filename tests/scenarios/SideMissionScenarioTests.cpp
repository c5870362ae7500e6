#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Value.h"
#include "game/framework/UIEvent.h"
#include "game/missions/side/CreatorMission.h"
#include "game/missions/side/GotoDestinationData.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/missions/ui/UIJobNotificationManager.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"

namespace {

using MissionCore::ISystemOfMission;

class SideMissionsInTheCity : public gridtown::testing::BootToCity {
protected:
    engine::Value SideMission() {
        const engine::Value all = FrameTrace::Sample(World());
        const engine::Value* v = all.Find("sideMission");
        return v ? *v : engine::Value();
    }
};

// The City holds the service, the tracker factory and the job HUD; a registered mission is
// current in the trace, and after quitting and booting again it is back, waiting.
TEST_F(SideMissionsInTheCity, ARegisteredMissionComesBackWaitingAfterARestart) {
    ISystemOfMission* service = ISystemOfMission::Instance();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->isLoaded());
    ASSERT_NE(World().FindObjectOfType<CreatorMission>(), nullptr);
    auto* hud = World().FindObjectOfType<UIJobNotificationManager>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(SideMission().IsNull());

    auto asset = engine::ContentDatabase::Get().LoadAsset<MissionCore::GotoDestinationData>(
        "data/missions/GotoMarket.json");
    ASSERT_NE(asset, nullptr);
    service->AddMission(asset->GenerateMission());
    ASSERT_TRUE(service->RegisterMission("goto_market"));
    Step();
    const engine::Value current = SideMission();
    ASSERT_TRUE(current.IsObject());
    EXPECT_EQ(current.Find("id")->AsString(), "goto_market");
    EXPECT_EQ(current.Find("status")->AsInt(), 2);
    EXPECT_EQ(current.Find("taskIndex")->AsInt(), 0);
    EXPECT_EQ(current.Find("taskStatus")->AsInt(), 2);

    // The job HUD answers the hub in the running game.
    UIEvent::OnInstructionNotification.Raise("Go to the market", false);
    EXPECT_EQ(hud->notifTxt->GetText(), "Go to the market");

    Restart();
    service = ISystemOfMission::Instance();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->isLoaded());
    MissionCore::MissionPtr mission;
    ASSERT_TRUE(service->TryGetMissionById("goto_market", mission));
    EXPECT_EQ(mission->statusMission, MissionCore::IMissionForm::Status::Not_Active);
    EXPECT_EQ(mission->tasks[0]->StatusTask, MissionCore::ITaskOfMission::Status::Not_active);
    EXPECT_FALSE(service->HasAnyMissionActivated());
    Step();
    EXPECT_TRUE(SideMission().IsNull());
}

}  // namespace
