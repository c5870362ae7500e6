/*
 * Plays short city sessions through the touch controls, then checks which analytics events they
 * left behind and in what order. A shared set of moves taps keys, leaves a car or forces a death,
 * stepping the world until the result shows or a frame limit runs out. One fixture selects the
 * publisher services and reads events from the SDK call record, whose lines are JSON; the other
 * keeps the default services and cuts event names out of captured log text. The call record,
 * service choice and data path outlive a single test, so the publisher fixture sets them before
 * the boot and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Value.h"
#include "engine/input/TouchControls.h"
#include "engine/platform/SdkStandIns.h"
#include "engine/prefs/DataFolder.h"
#include "game/minigames/flappy_game/FlappyController.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/player/FrameTrace.h"
#include "game/publisher/AnalyticsImpl.h"
#include "game/publisher/PublisherServices.h"
#include "game/vehicles/VehicleInteractive.h"
#include "tests/support/BootToCity.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::TouchControls;

// The player's moves the analytics scenarios are made of.
class PlayerMoves : public gridtown::testing::BootToCity {
protected:
    // The key stays down across one Step, so the world updates once while it is held.
    void Tap(const char* key) {
        TouchControls::PressKey(key);
        Step();
        TouchControls::ReleaseKey(key);
    }
    // Gives the first vehicle whose object has exactly this name, or null; the tests assert on it
    // before dereferencing.
    engine::GameObject* ParkedCar() {
        for (VehicleInteractive* v : World().FindObjectsOfType<VehicleInteractive>())
            if (v->GetGameObject().GetName() == "ParkedCar_Spawn") return &v->GetGameObject();
        return nullptr;
    }
    // Getting out takes time, so after the tap it steps until the sampled input mode is back to
    // CHARACTER and gives up after 400 frames.
    bool LeaveCar() {
        Tap("ExitVehicle");
        for (int frame = 0; frame < 400; ++frame)
            if (Step().input == "CHARACTER") return true;
        return false;
    }
    // Past the playable box the boundary kills; the spawner brings the player back.
    bool DieAndRespawn() {
        // A respawn is recognised by a new id. Local() can be null in between, so the loop waits
        // for a character that both exists and has a different id, for at most 1200 frames.
        const int firstId = Local()->id;
        Local()->GetTransform().SetPosition({400, 1, 0});
        for (int frame = 0; frame < 60 * 20 && !(Local() && Local()->id != firstId); ++frame) StepFrames(1);
        if (!Local() || Local()->id == firstId) return false;
        StepSeconds(3);
        return true;
    }
};

// A play session over the publisher services: what the player does reaches the call record.
class AnalyticsScenario : public PlayerMoves {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("gt-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // The same folder name can come up again in a later run, so leftovers are deleted before
        // the folder is used.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        previousData_ = engine::PersistentDataPath();
        engine::SetPersistentDataPath(dataDir_.string());
        // The record and the SDK state are cleared and the publisher services chosen before Boot,
        // so events sent during the boot already go through them into an empty record.
        engine::sdk::ResetStandIns();
        AnalyticsSdkInit::Reset();
        SelectServices("publisher");
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
    }
    // A failed ASSERT leaves the test body at once, perhaps with the stick pushed or the key down,
    // so both are cleared here too. The data folder is deleted last, once the path no longer
    // points at it.
    void TearDown() override {
        TouchControls::SetAxis("Vertical", 0);
        TouchControls::ReleaseKey("q");
        BootToCity::TearDown();
        SelectServices("fallback");
        engine::sdk::ResetStandIns();
        AnalyticsSdkInit::Reset();
        engine::SetPersistentDataPath(previousData_);
        std::filesystem::remove_all(dataDir_);
    }
    // The analytics events of the record, in order.
    static std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& line : engine::sdk::CallRecord::Lines()) {
            // Each line must be valid JSON with sdk and call keys, because j is const and its
            // operator[] cannot add a missing one. The event name is read only from analytics
            // LogEvent lines.
            const auto j = nlohmann::json::parse(line);
            if (j["sdk"] == "analytics" && j["call"] == "LogEvent") out.push_back(j["args"]["name"]);
        }
        return out;
    }
    // A sample with no scenes entry, or one that is not an array, counts as not being in the
    // minigame.
    static bool MiniScene(const engine::Value& v) {
        if (const engine::Value* s = v.Find("scenes"); s && s->IsArray())
            for (size_t i = 0; i < s->Size(); ++i)
                if (s->At(i).AsString() == "minigame_scene") return true;
        return false;
    }
    std::filesystem::path dataDir_;
    std::string previousData_;
};

TEST_F(AnalyticsScenario, ACarADeathAndACabinetGameEachLeaveTheirLineInOrder) {
    engine::GameObject* car = ParkedCar();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(EnterVehicle(*car));
    ASSERT_TRUE(LeaveCar());
    ASSERT_TRUE(DieAndRespawn());

    engine::GameObject* cabinet = World().FindObjectByName("ArcadeCabinet_01");
    ASSERT_NE(cabinet, nullptr);
    const glm::vec3 at = cabinet->GetTransform().GetPosition();
    const glm::vec3 front = cabinet->GetTransform().GetRotation() * glm::vec3(0, 0, -1);
    Local()->MoveController()->SetPositionAndRotation(at + glm::vec3(0, 0.2f, 0) + front * 5.0f, glm::quat(1, 0, 0, 0));
    StepSeconds(1);
    // The stick pushes back towards the cabinet. With an unturned cabinet front is (0, 0, -1), the
    // player stands 5 behind it in z and the stick is +1; with front.z above 0 it is -1.
    TouchControls::SetAxis("Vertical", front.z > 0 ? -1.0f : 1.0f);
    bool inGame = false;
    for (int frame = 0; frame < 300 && !inGame; ++frame) {
        StepFrames(1);
        inGame = MiniScene(FrameTrace::Sample(World()));
    }
    TouchControls::SetAxis("Vertical", 0);
    ASSERT_TRUE(inGame) << "the cabinet never launched";
    auto* game = dynamic_cast<FlappyGame::MinigameController*>(MinigameManager::Instance()->CurrentGame());
    ASSERT_NE(game, nullptr);
    StepFrames(30);
    Tap("q");
    for (int frame = 0; frame < 60 * 60 && game->Status() != MinigameStatus::GAMEOVER; ++frame) {
        // Presses on frames 0, 24, 48 and so on, each released after one step so that the next is
        // a fresh press.
        if (frame % 24 == 0) TouchControls::PressKey("q");
        StepFrames(1);
        TouchControls::ReleaseKey("q");
    }
    ASSERT_EQ(game->Status(), MinigameStatus::GAMEOVER);
    StepFrames(2);

    const std::vector<std::string> events = Events();
    auto count = [&](const std::string& name) { return std::count(events.begin(), events.end(), name); };
    // Index of the first event with that name. A missing name gives events.size(), which could
    // still pass as the later one of a pair; the count checks cover that case.
    auto at_ = [&](const std::string& name) { return std::find(events.begin(), events.end(), name) - events.begin(); };
    for (const char* name : {"pvehicle_enter", "pvehicle_exit", "pdead_revive", "minigame_done_flappy"})
        EXPECT_EQ(count(name), 1) << name;
    EXPECT_EQ(count("pvehicle_hijack"), 0) << "a parked car has no driver";
    EXPECT_LT(at_("pvehicle_enter"), at_("pvehicle_exit"));
    EXPECT_LT(at_("pvehicle_exit"), at_("pdead_revive"));
    EXPECT_LT(at_("pdead_revive"), at_("minigame_done_flappy"));
    // The revive asks for an interstitial: the ads funnel follows it.
    const auto revive = events.begin() + at_("pdead_revive");
    EXPECT_NE(std::find(revive, events.end(), "inters_api_called"), events.end());
}

// The default services log each event; the character made by the respawn is followed too.
class FallbackAnalyticsScenario : public PlayerMoves {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        gridtown::testing::SeedTutorialRecord(true, true);
        Boot();
    }
    std::vector<std::string> Logged() const {
        std::vector<std::string> out;
        for (const std::string& line : log.lines)
            if (auto at = line.find("LogEvent: n=["); at != std::string::npos) {
                // 13 is the length of "LogEvent: n=[", so the name runs from there to the next
                // bracket: "LogEvent: n=[pdead_revive]" gives pdead_revive.
                const std::string rest = line.substr(at + 13);
                out.push_back(rest.substr(0, rest.find(']')));
            }
        return out;
    }
    // Being a member, it is constructed before SetUp runs and so spans the boot as well.
    gridtown::testing::LogCapture log{engine::LogLevel::Info};
};

TEST_F(FallbackAnalyticsScenario, EachCarEntryAndExitIsLoggedOnceBeforeAndAfterARespawn) {
    engine::GameObject* car = ParkedCar();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(EnterVehicle(*car));
    ASSERT_TRUE(LeaveCar());
    ASSERT_TRUE(DieAndRespawn());
    ASSERT_TRUE(EnterVehicle(*car));
    ASSERT_TRUE(LeaveCar());
    StepSeconds(4);  // the respawned character is heard once the seat lets go, after the exit's time
    std::vector<std::string> player;
    // rfind with position 0 is a prefix test. Only vehicle and death events are kept, so the exact
    // list comparison checks their number and order without depending on other events.
    for (const std::string& name : Logged())
        if (name.rfind("pvehicle_", 0) == 0 || name.rfind("pdead_", 0) == 0) player.push_back(name);
    EXPECT_EQ(player, (std::vector<std::string>{"pvehicle_enter", "pvehicle_exit", "pdead_revive", "pvehicle_enter",
                                                "pvehicle_exit"}));
}

}  // namespace
