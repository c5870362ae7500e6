/*
 * Checks when three analytics loggers report, using real scene loads and raised events. Each test
 * sets up its logger, steps frames so it can subscribe, then drains Sent() and TakeTriggers() so
 * that startup traffic doesn't count. After that it provokes the event and compares the exact
 * names sent and the number of triggers.
 */
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/analytics/LogHideOut.h"
#include "game/analytics/LogPlayerStatus.h"
#include "game/analytics/LogTeleportCallback.h"
#include "game/framework/TeleportManager.h"
#include "game/player/PlayerSpawner.h"
#include "tests/game/analytics/AnalyticsFixture.h"

namespace {

using Names = std::vector<std::string>;

class WorldLogs : public gridtown::testing::AnalyticsFixture {};

TEST_F(WorldLogs, OneHideoutLoggerForTheRunHowOftenItsSceneLoads) {
    auto& scenes = World().Scenes();
    scenes.RegisterCodeScene("Boot", [](engine::Scene& scene) {
        auto* log = scene.CreateObject("LogHideOut")->AddComponent<LogHideOut>();
        log->IngameScene = "Play";
        log->mainMenuScene = "Menu";
    });
    for (const char* name : {"Play", "Menu", "Elsewhere"}) scenes.RegisterCodeScene(name, [](engine::Scene&) {});
    // Boot creates a fresh logger object on each of the three loads, yet one must remain, so the
    // logger has to outlive its scene and later copies must give way.
    for (int load = 0; load < 3; ++load) {
        ASSERT_NE(scenes.LoadScene("Boot"), nullptr);
        StepFrames(1);
    }
    ASSERT_NE(LogHideOut::Instance(), nullptr);
    EXPECT_EQ(World().FindObjectsOfType<LogHideOut>().size(), 1u);
    StepFrames(1);
    Sent();
    TakeTriggers();
    // The names belong to the scene being left: leaving Play sends tele_enter_hideout, leaving
    // Menu sends tele_exit_hideout, and leaving Boot or Elsewhere sends nothing.
    struct Case {
        const char* next;
        Names sent;
    };
    // Each load unloads the scene before it.
    const std::vector<Case> cases = {{"Play", {}},
                                     {"Menu", {"tele_enter_hideout"}},
                                     {"Elsewhere", {"tele_exit_hideout"}},
                                     {"Play", {}},
                                     {"Elsewhere", {"tele_enter_hideout"}}};
    int expectedTriggers = 0;
    for (const Case& c : cases) {
        ASSERT_NE(scenes.LoadScene(c.next), nullptr);
        StepFrames(2);
        EXPECT_EQ(Sent(), c.sent) << "loading " << c.next;
        expectedTriggers += static_cast<int>(c.sent.size());
    }
    // One trigger per name sent, so the five rows add up to 0+1+1+0+1 = 3.
    EXPECT_EQ(TakeTriggers(), expectedTriggers);
}

TEST_F(WorldLogs, ATeleportReportsItsMappedPlaceOrTheHideout) {
    auto* teleports = Add<TeleportManager>("TeleportManager");
    auto* log = Add<LogTeleportCallback>("LogTeleportCallback");
    log->maps = {{MapID::NIGHT_CLUB, Activity_GameEvent_Teleport::NIGHT_CLUB},
                 {MapID::BARBER_SHOP, Activity_GameEvent_Teleport::BARBER_SHOP}};
    StepFrames(2);
    Sent();
    teleports->OnTeleportEvt.Raise(OnTeleportEvt{OnTeleportEvt::MapID::NIGHT_CLUB, true});
    teleports->OnTeleportEvt.Raise(OnTeleportEvt{OnTeleportEvt::MapID::BARBER_SHOP, false});
    // GYM_CENTER has no entry in maps, so the logger falls back to the hideout. The flag picks
    // enter or exit.
    teleports->OnTeleportEvt.Raise(OnTeleportEvt{OnTeleportEvt::MapID::GYM_CENTER, true});
    EXPECT_EQ(Sent(), (Names{"tele_enter_nightclub", "tele_exit_barber", "tele_enter_hideout"}));
    EXPECT_EQ(TakeTriggers(), 3);
}

TEST_F(WorldLogs, ALoggerThatStartsBeforeTheSpawnerReportsEachLaterSpawn) {
    Add<LogPlayerStatus>("LogPlayerStatus");
    // The logger runs three frames without a spawner, so it must keep looking for one instead of
    // giving up at start.
    StepFrames(3);
    auto* spawner = Add<PlayerSpawner>("PlayerSpawner");
    StepFrames(2);
    Sent();
    TakeTriggers();
    spawner->OnSpawnPlayer.Raise();
    spawner->OnSpawnPlayer.Raise();
    EXPECT_EQ(Sent(), (Names{"pdead_revive", "pdead_revive"}));
    EXPECT_EQ(TakeTriggers(), 2);
}

}  // namespace
