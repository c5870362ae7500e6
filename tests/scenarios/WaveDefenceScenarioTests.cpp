/*
 * Plays story missions from their zones in the city to their end, won or lost, and checks what
 * remains afterwards. Accept brings each test from the city into its mission scene. The test then
 * looks up that scene's modules, steps frames within a budget, and stands in for the player by
 * killing through health, moving the character or invoking buttons. Outcomes are read from the
 * frame trace, the end tables, the zones and the bots. Pointers into a mission scene hold only
 * while it is loaded, so bot lists are copied before it closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/ui/Button.h"
#include "game/characters/EntityHealth.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/RegisterMissionByZoneController.h"
#include "game/characters/CharacterInteractor.h"
#include "engine/ui/Text.h"
#include "game/missions/story/modules/ActivitiesUIManager.h"
#include "game/missions/story/modules/AddHUDForTargetController.h"
#include "game/missions/story/modules/EnemyWavesController.h"
#include "game/missions/story/modules/BotsManager.h"
#include "game/missions/story/modules/EscortDutyController.h"
#include "game/missions/story/modules/TableEndStuntContext.h"
#include "game/missions/story/modules/TableFailStunt.h"
#include "game/missions/story/modules/TableWinStunt.h"
#include "game/missions/ui/StoryMissionOfferUI.h"
#include "game/player/FrameTrace.h"
#include "tests/support/BootToCity.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr const char* kScene = "Mission_WaveDefence";

// Holds no state of its own: the helpers search the world on each call, so they stay right as
// mission scenes load and unload.
class WaveDefence : public gridtown::testing::BootToCity {
protected:
    // Returns a copy because the sample is local and a pointer into it would dangle. A missing key
    // gives a default Value, which Table catches with its IsObject check.
    engine::Value Trace(const char* key) {
        const engine::Value all = FrameTrace::Sample(World());
        const engine::Value* v = all.Find(key);
        return v ? *v : engine::Value();
    }
    // Gives an empty string when the trace has no wave mission, so a comparison with "win" or
    // "fail" then fails cleanly.
    std::string Table() {
        const engine::Value waves = Trace("waveMission");
        return waves.IsObject() ? waves.Find("table")->AsString() : std::string();
    }
    engine::GameObject* Zone(const std::string& id) {
        // Passing true brings in switched-off zones as well. The tests need them, since they look
        // up a zone in order to check that it is inactive.
        for (auto* zone : World().FindObjectsOfType<RegisterMissionByZoneController>(true))
            if (zone->idMission == id) return &zone->GetGameObject();
        return nullptr;
    }
    bool SceneLoaded() { return World().Scenes().GetSceneByName(kScene) != nullptr; }

    // Walks into the zone and accepts; the mission scene loads.
    void Accept(const std::string& id = "wave_defence_mission", const char* scene = kScene) {
        engine::GameObject* zone = Zone(id);
        ASSERT_NE(zone, nullptr);
        ASSERT_TRUE(zone->ActiveSelf());
        auto* offer = World().FindObjectOfType<StoryMissionOfferUI>();
        ASSERT_NE(offer, nullptr);
        const glm::vec3 at = zone->GetTransform().GetPosition();
        // Puts the player 3 units short of the zone's centre first, so the next move is an
        // approach: a zone at z 50 gives 47, then 50.
        Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(0, 0.2f, -3), glm::quat(1, 0, 0, 0));
        StepFrames(3);
        // Three steps on into the zone.
        Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(0, 0.2f, 0), glm::quat(1, 0, 0, 0));
        for (int frame = 0; frame < 60 && !offer->IsOpen(); ++frame) StepFrames(1);
        ASSERT_TRUE(offer->IsOpen()) << "no offer in the zone";
        offer->acceptBtn->onClick.Invoke();
        // The scene arrives some frames after the click, so it is polled for and not expected at
        // once.
        for (int frame = 0; frame < 120 && !World().Scenes().GetSceneByName(scene); ++frame) StepFrames(1);
        ASSERT_TRUE(World().Scenes().GetSceneByName(scene));
        EXPECT_EQ(Trace("storyMission").Find("id")->AsString(), id);
        EXPECT_FALSE(zone->ActiveSelf());
    }
    BotsManager* Bots() { return World().FindObjectOfType<BotsManager>(); }
};

// Accepted at its zone, the defence counts each warning down, spawns its waves one bot at a
// time (each killed here as it appears, standing in for aim), advances through the three waves
// and completes; the win table shows 3 stars, 1200 coins and the clock, and Restart closes table
// and scene, bringing the other zones back.
TEST_F(WaveDefence, ThreeWavesBeatenShowTheWinTableAndRestartCloses) {
    // Must exist before Accept, so that the wave's log line checked at the end falls within the
    // capture.
    gridtown::testing::LogCapture log(engine::LogLevel::Info);
    Accept();
    BotsManager* bots = Bots();
    ASSERT_NE(bots, nullptr);
    auto* hud = World().FindObjectOfType<ActivitiesUIManager>();
    auto* tables = World().FindObjectOfType<TableEndStuntContext>();
    auto* waves = World().FindObjectOfType<EnemyWavesController>();
    ASSERT_TRUE(hud && tables && waves);
    int killed = 0, highestWave = 0;
    bool sawNotice = false, sawCount = false;
    // Up to 7200 frames; the end table showing is what stops the loop early.
    for (int frame = 0; frame < 60 * 120 && !tables->IsShowing(); ++frame) {
        StepFrames(1);
        // The HUD texts change as the waves go on, so the flags keep a match that held for even a
        // single frame.
        sawNotice |= hud->noticeText->GetText() == "Wave attack is coming in 5 sec.";
        highestWave = std::max(highestWave, waves->index);
        // Read before the kills below, so the count is seen before this frame's bots are shot
        // down.
        sawCount |= hud->NumberEnemyOfWave->GetText() == "8/8";
        for (const auto& ref : bots->Bots) {
            engine::GameObject* bot = ref.Get();
            auto* character = bot ? bot->GetComponent<Character>() : nullptr;
            EntityHealth* health = character ? character->CharacterHealth() : nullptr;
            // The IsAlive check keeps a killed bot that is still listed and active from being
            // counted again on the next frame.
            if (bot && bot->ActiveSelf() && health && health->IsAlive()) {
                health->KillInstantly();
                ++killed;
            }
        }
    }
    EXPECT_TRUE(sawNotice);
    EXPECT_TRUE(sawCount) << "the third wave brings 8";
    EXPECT_EQ(Trace("waveMission").Find("wave")->AsInt(), 3);
    EXPECT_TRUE(log.Contains("Wave spawn started."));
    EXPECT_EQ(highestWave, 3);
    // One kill for each bot of the three waves, 16 in total; a wave cut short or a bot counted
    // twice would break the sum.
    EXPECT_EQ(killed, 3 + 5 + 8);
    ASSERT_EQ(Table(), "win") << "as the trace shows it";
    TableWinStunt* win = tables->tableWin.Get();
    for (const auto& star : win->ImgStars) EXPECT_EQ(star->fillAmount, 1.f);
    EXPECT_EQ(win->txtCoin->GetText(), "1200");
    // Searching backwards from position 0 can match only at the start, so 0 means the text begins
    // with the prefix. The clock after it varies from run to run, so the next check just rules out
    // zero.
    EXPECT_EQ(win->txtRcdTime->GetText().rfind("Recorder time: ", 0), 0u);
    EXPECT_NE(win->txtRcdTime->GetText(), "Recorder time: 00:00");
    EXPECT_EQ(win->txtScore->GetText(), "Score: 0");
    // Longer than the 1.5 seconds in which the take-down and escort scenes close by themselves, so
    // a scene still loaded here is being held by the table.
    StepSeconds(2);
    EXPECT_TRUE(SceneLoaded()) << "the table keeps the scene open";
    EXPECT_FALSE(Zone("rob_car_mission")->ActiveSelf());

    // The bots manager goes with its scene; the bots stay in the crowd's pool.
    const std::vector<engine::Ref<engine::GameObject>> placed = bots->Bots;
    win->BtnRestart->onClick.Invoke();
    StepFrames(3);
    EXPECT_FALSE(SceneLoaded());
    EXPECT_EQ(Trace("storyMission").Find("id")->AsString(), "");
    EXPECT_TRUE(Zone("rob_car_mission")->ActiveSelf());
    EXPECT_TRUE(Zone("go_to_destination")->ActiveSelf());
    EXPECT_FALSE(Zone("wave_defence_mission")->ActiveSelf()) << "done, its zone stays away";
    // An emptied reference and a switched-off bot both count as removed.
    for (const auto& ref : placed) EXPECT_TRUE(!ref || !ref->ActiveSelf());
}

// Dying in the first wave fails the mission: the fail table, Quit, the scene closes and the zone
// is offered again.
TEST_F(WaveDefence, DyingInTheFirstWaveShowsTheFailTableAndQuitCloses) {
    Accept();
    BotsManager* bots = Bots();
    ASSERT_NE(bots, nullptr);
    // True as soon as one bot of the list is active; empty references are passed over.
    auto standing = [&] {
        for (const auto& ref : bots->Bots)
            if (ref && ref->ActiveSelf()) return true;
        return false;
    };
    // Waits for a bot to stand, so that the player's death falls within the wave and not in the
    // warning before it.
    for (int frame = 0; frame < 60 * 20 && !standing(); ++frame) StepFrames(1);
    ASSERT_TRUE(standing()) << "the first wave came";
    auto* tables = World().FindObjectOfType<TableEndStuntContext>();
    ASSERT_NE(tables, nullptr);
    Local()->CharacterHealth()->KillInstantly();
    for (int frame = 0; frame < 60 * 5 && !tables->IsShowing(); ++frame) StepFrames(1);
    ASSERT_EQ(Table(), "fail");
    // Copied before Quit, because the manager and its list go with the scene while the bots still
    // have to be checked.
    const std::vector<engine::Ref<engine::GameObject>> placed = bots->Bots;
    tables->tableFail->BtnQuit->onClick.Invoke();
    StepFrames(3);
    EXPECT_FALSE(SceneLoaded());
    EXPECT_EQ(Trace("storyMission").Find("id")->AsString(), "");
    // The opposite of the win, after which this zone stays away: a failed mission can be taken
    // again.
    EXPECT_TRUE(Zone("wave_defence_mission")->ActiveSelf());
    for (const auto& ref : placed) EXPECT_TRUE(!ref || !ref->ActiveSelf()) << "the wave's bots go with the scene";
}

// The take-down: three bots stand by their points, the first marked above; killing it completes
// the mission, and the scene and its bots go.
TEST_F(WaveDefence, TakingDownTheMarkedBotCompletes) {
    Accept("take_down_mission", "Mission_TakeDown");
    auto* module = World().FindObjectOfType<AddHUDForTargetController>();
    ASSERT_NE(module, nullptr);
    // The list can be empty, or its first entry still unset, for some frames after the scene
    // loads.
    for (int frame = 0; frame < 120 && (module->Bots.empty() || !module->Bots[0]); ++frame) StepFrames(1);
    ASSERT_EQ(module->Bots.size(), 3u);
    std::vector<engine::Ref<engine::GameObject>> bots = module->Bots;
    StepFrames(2);
    engine::GameObject* target = bots[0].Get();
    ASSERT_NE(target, nullptr);
    // The marker floats 2 units above the bot: a target at height 10 puts it at 12, give or take
    // 0.05.
    EXPECT_NEAR(module->HUD->GetTransform().GetPosition().y - target->GetTransform().GetPosition().y, 2.f, 0.05f);
    // The other two bots are left alone, so completion can come from the marked one alone.
    target->GetComponent<Character>()->CharacterHealth()->KillInstantly();
    StepFrames(2);
    EXPECT_TRUE(Trace("storyMission").Find("allCompleted")->AsBool());
    // Completion shows in the trace first and the scene closes after a delay, hence the separate
    // wait.
    StepSeconds(1.5f);
    EXPECT_EQ(World().Scenes().GetSceneByName("Mission_TakeDown"), nullptr);
    EXPECT_FALSE(Zone("take_down_mission")->ActiveSelf());
    for (const auto& b : bots) EXPECT_TRUE(!b || !b->ActiveSelf());
}

// The escort: interaction is locked while the capped bot walks its route; at its end it waits
// for the player, and with the player beside it the mission completes and interaction is back.
TEST_F(WaveDefence, EscortingTheBotToTheEndCompletes) {
    Accept("escort_mission", "Mission_Escort");
    auto* module = World().FindObjectOfType<AddHUDForTargetController>();
    ASSERT_NE(module, nullptr);
    CharacterInteractor* interactor = Local()->InteractorController();
    ASSERT_NE(interactor, nullptr);
    bool locked = false;
    for (int frame = 0; frame < 60 * 60 && !module->IsHoldingBot(); ++frame) {
        StepFrames(1);
        // Latched over the whole walk: one frame with a bot present and interaction off is enough.
        locked |= module->currentBot() && !interactor->CanInteract;
    }
    EXPECT_TRUE(locked);
    ASSERT_TRUE(module->IsHoldingBot()) << "the bot did not reach the route's end";
    // The mission must still be running here, as the bot reaching the end without the player does
    // not complete it.
    EXPECT_TRUE(Trace("storyMission").Find("id")->AsString() == "escort_mission");
    const glm::vec3 at = module->currentBot()->GetTransform().GetPosition();
    // Stands the player 1.5 units to the bot's side, near enough to count as beside it.
    Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(1.5f, 0.2f, 0), glm::quat(1, 0, 0, 0));
    StepFrames(3);
    EXPECT_TRUE(Trace("storyMission").Find("allCompleted")->AsBool());
    // Interaction has to be back on completion already, before the scene closes.
    EXPECT_TRUE(interactor->CanInteract);
    StepSeconds(1.5f);
    EXPECT_EQ(World().Scenes().GetSceneByName("Mission_Escort"), nullptr);
}

}  // namespace
