/*
 * Runs a MinigameManager through launch, ticking, quit and relaunch in a test world, then checks
 * that malformed mini-game data is reported by file and field. The fixture gives the host a small
 * library, a local player, a command queue and a launcher. Games write their calls to the shared
 * GameTape(), so comparing that list of strings checks both what ran and in which order. Tests
 * that tick after a launch clear the tape in between. Enter and exit commands are only queued by
 * the host, so their counters move once frames are stepped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/minigames/dance/DanceStageTrackData.h"
#include "game/minigames/dance/RewardData.h"
#include "game/minigames/host/MinigameInteractive.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

std::shared_ptr<MiniGameData> Entry(const std::string& id, const std::string& tmpl) {
    auto d = std::make_shared<MiniGameData>();
    d->ID = id;
    d->gameData.address = tmpl;
    return d;
}

class HostTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        content_ = std::make_unique<TestContentRoot>();
        // The tape is shared between tests, so entries left by an earlier one would break the
        // exact comparisons below.
        GameTape().clear();
        registry = CreateObject("Registry")->AddComponent<EntityManager>();
        player = CreateObject("Player")->AddComponent<Character>();
        registry->SetLocalCharacter(player);
        commands = CreateObject("Commands")->AddComponent<CommandManager>();
        host = CreateObject("Host")->AddComponent<MinigameManager>();
        host->miniGameLibrary = std::make_shared<MiniGameLibrary>();
        auto& datas = host->miniGameLibrary->datas;
        // Two entries share the ID "tape" but name different templates, so the address a lookup
        // returns tells which entry was taken.
        datas = {Entry("tape", "templates/TapeGame.json"), Entry("zero", "templates/RateZero.json"),
                 Entry("plain", "templates/NoContract.json"), Entry("tape", "templates/NoContract.json")};
        // Only the first entry carries commands, so entered and left count launches and quits of
        // that entry alone.
        datas[0]->inCommands.push_back(std::make_shared<ActionWrapperCommand>([this] { ++entered; }));
        datas[0]->outCommands.push_back(std::make_shared<ActionWrapperCommand>([this] { ++left; }));
        launcher = CreateObject("Cabinet")->AddComponent<MinigameInteractive>();
        launcher->idMinigame = "tape";
    }
    void TearDown() override {
        // The probe is static and may hold a lambda that captured this fixture; left set, it would
        // point at a destroyed object in the next test.
        TapeGame::probe = nullptr;
        content_.reset();
        WorldFixture::TearDown();
    }
    // Looked up afresh on each call because a relaunch replaces the scene; null means no mini-game
    // scene is present.
    engine::Scene* MiniScene() { return World().Scenes().GetSceneByName("minigame_scene"); }

    std::unique_ptr<TestContentRoot> content_;
    // These are borrowed pointers: the components belong to their game objects and die with them.
    EntityManager* registry = nullptr;
    Character* player = nullptr;
    CommandManager* commands = nullptr;
    MinigameManager* host = nullptr;
    MinigameInteractive* launcher = nullptr;
    int entered = 0, left = 0;
};

TEST_F(HostTest, LaunchHidesThePlayerQueuesCommandsThenInitialisesAndAnnounces) {
    // Runs inside the game's Initialize, and its text ends up in that tape entry. It therefore
    // captures the state midway through the launch: player already hidden, scene present, enter
    // command queued but not yet run.
    TapeGame::probe = [this] {
        return std::string(player->GetGameObject().ActiveSelf() ? "visible" : "hidden") +
               (MiniScene() ? " scene" : " noscene") + " queued " + std::to_string(commands->QueuedCount());
    };
    host->OnCreateGame().Add([] { GameTape().push_back("OnCreateGame"); });
    host->CreateMiniGame("tape", launcher);
    EXPECT_EQ(GameTape(),
              (std::vector<std::string>{"Initialize hidden scene queued 1", "frameRate", "OnCreateGame"}));
    EXPECT_EQ(host->currentFrameRate, 30);
    EXPECT_EQ(host->currentInteractive.Get(), launcher);
    ASSERT_NE(host->CurrentGame(), nullptr);
    // The game's root lives in the mini-game scene, whose 2D world the host owns.
    EXPECT_EQ(dynamic_cast<engine::Component*>(host->CurrentGame())->GetGameObject().GetScene(), MiniScene());
    EXPECT_TRUE(engine::Physics2D::HasWorld(MiniScene()));
    StepFrames(1);
    EXPECT_EQ(entered, 1);
}

TEST_F(HostTest, AFrameRunsTheCatchUpStepsEachAfterA2DStepThenTheFrameStep) {
    host->CreateMiniGame("tape", nullptr);
    GameTape().clear();
    // At 30 steps a second a step lasts about 0.0333 s, so 0.11 s holds three steps and leaves
    // 0.01 s in timeCount. The tape shows the fixed step in ten-thousandths (333) and the frame
    // step in thousandths (110).
    host->Tick(0.11f, 0.11f);
    EXPECT_EQ(GameTape(), (std::vector<std::string>{"fixed 333 after2D 1", "fixed 333 after2D 2",
                                                    "fixed 333 after2D 3", "update 110"}));
    EXPECT_NEAR(host->timeCount, 0.01f, 1e-4f);
}

struct StepCase {
    const char* id;
    float frame;
    int fixedSteps;
};

TEST_F(HostTest, CatchUpIsCappedAndARateOfZeroGivesNoFixedSteps) {
    // One second would hold 30 steps but the cap stops at 5; 0.02 s is shorter than one step; a
    // zero rate has no step length at all.
    const StepCase cases[] = {{"tape", 1.0f, 5}, {"tape", 0.02f, 0}, {"zero", 0.5f, 0}};
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.frame));
        host->CreateMiniGame(c.id, nullptr);
        GameTape().clear();
        host->Tick(c.frame, c.frame);
        int fixed = 0, updates = 0;
        // The conditional picks which counter to increment, and rfind at position 0 is a prefix
        // test. Anything not starting with "fixed" counts as an update, so launch entries must be
        // cleared first.
        for (const auto& e : GameTape()) (e.rfind("fixed", 0) == 0 ? fixed : updates) += 1;
        EXPECT_EQ(fixed, c.fixedSteps);
        EXPECT_EQ(updates, 1);  // the frame step always runs
        // Less than one step may remain even after the cap, so the surplus of a long frame is
        // dropped and not carried into later frames.
        EXPECT_LT(host->timeCount, host->currentFrameRate > 0 ? 1.0f / host->currentFrameRate : 1e-6f);
        host->QuitMiniGame();
    }
}

TEST_F(HostTest, ALaunchThatCannotMakeAGameChangesNothing) {
    // "missing" has no library entry, while "plain" has one whose template yields no game; both
    // must leave the same untouched state.
    for (const char* id : {"missing", "plain"}) {
        SCOPED_TRACE(id);
        int created = 0;
        host->OnCreateGame().Add([&] { ++created; });
        ClearLog();
        launcher->idMinigame = id;
        launcher->OnInteract(nullptr);
        EXPECT_FALSE(launcher->isInteract);
        EXPECT_TRUE(player->GetGameObject().ActiveSelf());
        EXPECT_EQ(MiniScene(), nullptr);
        EXPECT_EQ(host->CurrentGame(), nullptr);
        EXPECT_EQ(created, 0);
        EXPECT_EQ(commands->QueuedCount(), 0u);
        EXPECT_FALSE(Errors().empty());
        ClearLog();
        // The listener holds a reference to this iteration's created, so it has to go before that
        // variable does.
        host->OnCreateGame().Clear();
    }
}

TEST_F(HostTest, TheFirstOfTwoEntriesWithOneIdWins) {
    MiniGameData* data = nullptr;
    ASSERT_TRUE(host->miniGameLibrary->TryGetMiniGame("tape", data));
    EXPECT_EQ(data->gameData.address, "templates/TapeGame.json");
    // IDs match by exact case, and a failed lookup overwrites the pointer with null, so the
    // earlier result does not linger.
    EXPECT_FALSE(host->miniGameLibrary->TryGetMiniGame("TAPE", data));
    EXPECT_EQ(data, nullptr);
}

TEST_F(HostTest, QuitShowsThePlayerFreesTheLauncherAndARelaunchGetsANewScene) {
    int quits = 0;
    host->OnQuitGame().Add([&] { ++quits; });
    launcher->OnInteract(nullptr);
    launcher->OnInteract(nullptr);  // ignored while running
    // One launch writes two entries, Initialize and frameRate; a second launch would have added
    // more.
    EXPECT_EQ(GameTape().size(), 2u);
    engine::Scene* first = MiniScene();
    ASSERT_NE(first, nullptr);
    // The handle is copied because the scene pointer must not be used after the quit, and a new
    // scene could reuse the old address.
    const int firstHandle = first->Handle();

    host->QuitMiniGame();
    EXPECT_TRUE(player->GetGameObject().ActiveSelf());
    EXPECT_FALSE(launcher->isInteract);
    EXPECT_EQ(host->CurrentGame(), nullptr);
    EXPECT_EQ(quits, 1);
    launcher->OnInteract(nullptr);  // same frame
    ASSERT_NE(MiniScene(), nullptr);
    EXPECT_NE(MiniScene()->Handle(), firstHandle);
    EXPECT_NE(host->CurrentGame(), nullptr);
    // No frame has been stepped until here, so both enter commands and the single exit command run
    // now.
    StepFrames(3);
    EXPECT_EQ(World().Scenes().GetSceneByName("minigame_scene")->Handle(), MiniScene()->Handle());
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(left, 1);
}

TEST_F(HostTest, QuitWithoutACommandManagerSkipsTheExitCommands) {
    host->CreateMiniGame("tape", nullptr);
    // Destroyed at once, not at the end of the frame, so the quit already finds no manager;
    // commands dangles from here on.
    engine::World::DestroyImmediate(&commands->GetGameObject());
    host->QuitMiniGame();
    StepFrames(2);
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(player->GetGameObject().ActiveSelf());
    EXPECT_EQ(MiniScene(), nullptr);
}

TEST_F(HostTest, ButtonsReadTheirKeysAndAnythingElseReadsTheDigitZero) {
    const struct {
        // Buttons 0 to 5 have their own keys; 6 and -1 lie just outside that range and fall back
        // to 48, the character code of '0'.
        int button;
        int key;
    } table[] = {{0, 119}, {1, 115}, {2, 97}, {3, 100}, {4, 113}, {5, 101}, {6, 48}, {-1, 48}};
    for (const auto& row : table)
        EXPECT_EQ(MinigameManager::MapkeyCode(static_cast<MinigameButtons>(row.button)), row.key);

    World().AddSystem(std::make_unique<engine::InputSystem>());

    engine::TouchControls::PressKey("q");
    StepFrames(1);
    EXPECT_TRUE(host->GetButtonDown(MinigameButtons::BUTTON_A));
    EXPECT_TRUE(host->GetButton(MinigameButtons::BUTTON_A));
    EXPECT_FALSE(host->GetButton(MinigameButtons::BUTTON_B));
    StepFrames(1);
    // The key is still held, but GetButtonDown is true only in the frame where the press arrives.
    EXPECT_FALSE(host->GetButtonDown(MinigameButtons::BUTTON_A));
    engine::TouchControls::ReleaseKey("q");
    engine::TouchControls::PressKey("0");
    StepFrames(1);
    // 9 is no mapped button, so it reads the '0' key pressed above.
    EXPECT_TRUE(host->GetButton(static_cast<MinigameButtons>(9)));
    engine::TouchControls::ReleaseKey("0");
}

TEST_F(HostTest, ARewardedAdCallsBackOnlyWhenClaimed) {
    auto* ads = CreateObject("Ads")->AddComponent<AnswerAds>();
    ThirdPartyPlugin::SetAds(ads);
    int paid = 0;
    // Both ads are shown, but only the claimed one may run the callback, hence shown 2 and paid 1.
    for (bool claim : {true, false}) {
        ads->claim = claim;
        host->OnShowAdsRewarded([&] { ++paid; });
    }
    EXPECT_EQ(ads->shown, 2);
    EXPECT_EQ(paid, 1);
    // The plugin keeps the pointer outside the fixture, so it is cleared before the ads component
    // is destroyed with the world.
    ThirdPartyPlugin::SetAds(nullptr);
}

TEST_F(HostTest, AGameAlreadyInTheCityBecomesCurrentWithoutAScene) {
    auto* range = CreateObject("Range")->AddComponent<TapeGame>();
    int created = 0;
    host->OnCreateGame().Add([&] { ++created; });
    host->CreateGameEvt(range);
    EXPECT_EQ(host->CurrentGame(), range);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(player->GetGameObject().ActiveSelf());
    EXPECT_EQ(MiniScene(), nullptr);
    GameTape().clear();
    // At 30 steps a second, half a second would reach the cap of five, yet a game adopted this way
    // gets only its frame step.
    host->Tick(0.5f, 0.5f);
    EXPECT_EQ(GameTape(), (std::vector<std::string>{"update 500"}));
    host->QuitGameCallback();
    EXPECT_EQ(host->CurrentGame(), nullptr);
}

}  // namespace
}  // namespace gridtown::testing

namespace gridtown::testing {
namespace {

// Broken data files load with one line naming the file and the field at fault.
TEST(MinigameDataTest, BadEntriesAreReportedByFileAndField) {
    engine::World world;
    TestContentRoot content;
    LogCapture log(engine::LogLevel::Error);
    auto& db = engine::ContentDatabase::Get();
    // A library with bad entries still loads: the faults are logged and do not make the result
    // null.
    ASSERT_NE(db.LoadAsset<MiniGameLibrary>("data/BadLibrary.json"), nullptr);
    auto zero = db.LoadAsset<DanceStageTrackData>("data/ZeroBpm.json");
    auto many = db.LoadAsset<DanceStageTrackData>("data/TooManyNotes.json");
    ASSERT_NE(db.LoadAsset<RewardData>("data/NoPointZero.json"), nullptr);
    const struct {
        const char* file;
        const char* field;
    } expected[] = {{"data/BadLibrary.json", "datas[0].gameData"},
                    {"data/BadLibrary.json", "datas[2].ID"},
                    {"data/ZeroBpm.json", "BPM"},
                    {"data/TooManyNotes.json", "NumberBeatOnScreen"},
                    {"data/NoPointZero.json", "rewardPoints"}};
    for (const auto& e : expected)
        EXPECT_FALSE(log.Find(engine::LogLevel::Error, {e.file, e.field}).empty())
            << e.file << " " << e.field;
    // Checked after the log so that missing reports are still listed if a load failed, and before
    // the pointers are dereferenced.
    ASSERT_TRUE(zero && many);
    // Faulty tracks load as objects but refuse to be played, so callers need to ask IsPlayable as
    // well as test for null.
    EXPECT_FALSE(zero->IsPlayable());
    EXPECT_FALSE(many->IsPlayable());
}

}  // namespace
}  // namespace gridtown::testing
