/*
 * Runs the flappy cabinet from its content template through a host that records payments. The
 * tests press the two arcade keys, tilt the stick or call the controller directly, then read the
 * status, the menu, the field of columns and the stored best score. Launch can be called again
 * after a cabinet has closed, and it replaces the game pointer with the new controller.
 * Preferences live in memory for the length of a test, and the previous store is put back after
 * the world is gone. Keys, axis, ads and time scale outlive a world, so TearDown resets them too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/minigames/flappy_game/FlappyController.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

using namespace FlappyGame;
using engine::TouchControls;
// Taken from the controller, so the tests read and spoil the same entry that the game uses.
constexpr const char* kKey = MinigameController::high_score;

// The flappy cabinet's template from content, launched by a host in a bare world.
class FlappyGameTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Install hands back the store it replaces. Keeping it lets TearDown restore it, and the
        // scores of these runs stay out of it.
        previousPrefs = engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        World().AddSystem(std::make_unique<engine::InputSystem>());
        host = CreateObject("Host")->AddComponent<PayHost>();
        host->miniGameLibrary =
            engine::ContentDatabase::Get().LoadAsset<MiniGameLibrary>("data/minigames/MiniGameLibrary.json");
        ASSERT_NE(host->miniGameLibrary, nullptr);
        Launch();
    }
    void TearDown() override {
        TouchControls::SetAxis("Horizontal", 0);
        TouchControls::ReleaseKey("q");
        TouchControls::ReleaseKey("e");
        ThirdPartyPlugin::SetAds(nullptr);
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
        // Comes last, so that anything written while the world is torn down still goes to the
        // in-memory store.
        engine::Prefs::Install(std::move(previousPrefs));
    }
    void Launch() {
        host->CreateMiniGame("flappy_game", nullptr);
        game = dynamic_cast<MinigameController*>(host->CurrentGame());
        ASSERT_NE(game, nullptr);
        StepFrames(1);
    }
    // Holds the key for one frame and releases it for one, so that two calls in a row count as two
    // presses and not as one long hold.
    void Press(const char* key) {
        TouchControls::PressKey(key);
        StepFrames(1);
        TouchControls::ReleaseKey(key);
        StepFrames(1);
    }
    // Leaves the start prompt with the A key. The assert stops only this helper if the game is not
    // running.
    void Play() {
        Press("q");
        ASSERT_EQ(game->Status(), MinigameStatus::RUNNING);
    }
    std::vector<ButtonArcade*> Menu() const { return game->menu.buttons; }
    float BirdVelocityY() const { return game->playerScripts->rb->GetVelocity().y; }
    // A run of `points` ended by a column: the board's high score and the reported one.
    std::pair<std::string, int> Run(int points) {
        // Starts from a clean run each time, so that the points added below are the score of this
        // run alone.
        game->Restart();
        for (int i = 0; i < points; ++i) game->AddPoint(1);
        int reported = -1;
        const auto token = game->OnGameResultEvt().Add([&](const MinigameResult& r) { reported = r.Score; });
        game->Suspend();
        // The handler refers to a local variable, so it must be removed before the function
        // returns, or a later result would write through a dead reference.
        game->OnGameResultEvt().Remove(token);
        return {game->gameController->High_Score->text, reported};
    }

    std::unique_ptr<engine::PreferenceStore> previousPrefs;
    PayHost* host = nullptr;
    MinigameController* game = nullptr;
};

TEST_F(FlappyGameTest, TheCabinetOpensOnTheStartPromptWithTheBirdHovering) {
    EXPECT_EQ(host->currentFrameRate, 50);
    EXPECT_EQ(game->Status(), MinigameStatus::IS_STARTED);
    EXPECT_TRUE(game->isPause());
    // The menu holds pointers to the controller's own buttons, so this compares identity and not
    // looks.
    EXPECT_EQ(Menu(), std::vector<ButtonArcade*>{&game->BtnTabtoPlay});
    const float y = game->playerScripts->GetTransform().GetPosition().y;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(game->playerScripts->GetTransform().GetPosition().y, y) << "hovering";
    EXPECT_TRUE(game->objectMoves.empty());
}

TEST_F(FlappyGameTest, TheSceneryScrollsLeftWrapsWithinATileAndStopsWithTime) {
    auto* scenery = World().FindObjectOfType<BackGround>();
    ASSERT_NE(scenery, nullptr);
    engine::GameObject* tiles = scenery->background.Get();
    ASSERT_NE(tiles, nullptr);
    const float x0 = tiles->GetTransform().GetLocalPosition().x;
    StepSeconds(1.0f);
    const float x1 = tiles->GetTransform().GetLocalPosition().x;
    EXPECT_NEAR(x0 - x1, scenery->speed, 0.1f);
    // Seconds in which the scenery travels one tile. Three steps of half that time span more than
    // a full tile, so the samples include one taken after a wrap.
    const float period = scenery->tileWidth / scenery->speed;
    for (int i = 0; i < 3; ++i) {
        StepSeconds(period * 0.5f);
        const float x = tiles->GetTransform().GetLocalPosition().x;
        EXPECT_LE(x, 0.0f);
        // The left bound is open and the right one closed: at a full tile to the left the position
        // must already have jumped back.
        EXPECT_GT(x, -scenery->tileWidth);
    }
    engine::Time::SetTimeScale(0);
    const float frozen = tiles->GetTransform().GetLocalPosition().x;
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(tiles->GetTransform().GetLocalPosition().x, frozen);
}

TEST_F(FlappyGameTest, TheAThatStartsPlayFlapsInTheSameFrame) {
    TouchControls::PressKey("q");
    StepFrames(1);
    TouchControls::ReleaseKey("q");
    EXPECT_EQ(game->Status(), MinigameStatus::RUNNING);
    EXPECT_TRUE(Menu().empty()) << "the running menu is built in the same frame";
    // The push gives 200 x 0.02 / 1 = 4 units a second, so a lower bound of 3 leaves room for what
    // gravity takes off.
    StepFrames(2);
    // 200 for one 1/50 s step on a body of mass 1, less a step of gravity.
    EXPECT_GT(BirdVelocityY(), 3.0f);
    StepSeconds(1.0f);
    EXPECT_LT(BirdVelocityY(), 0) << "falling again";
}

TEST_F(FlappyGameTest, BIsIgnoredOnThePromptOnTheBoardAndWhilePaused) {
    Press("e");
    EXPECT_EQ(game->Status(), MinigameStatus::IS_STARTED);
    Play();
    Press("e");
    EXPECT_EQ(game->Status(), MinigameStatus::PAUSED);
    EXPECT_EQ(Menu(), (std::vector<ButtonArcade*>{&game->BtnContinue, &game->BtnQuitPause}));
    EXPECT_TRUE(game->gameController->PauseMenu->ActiveSelf());
    Press("e");
    EXPECT_EQ(game->Status(), MinigameStatus::PAUSED);
    // Back to play first, and then to the game-over board, which is the third state where B must
    // do nothing.
    game->Continue();
    game->Suspend();
    Press("e");
    EXPECT_EQ(game->Status(), MinigameStatus::GAMEOVER);
}

TEST_F(FlappyGameTest, TheStickMovesTheSelectionOncePerTiltAndWraps) {
    Play();
    game->Pause();
    StepFrames(1);
    ASSERT_EQ(Menu().size(), 2u);
    // Each row starts from the selection the row before it left. The first tilt picks 1 and
    // holding it changes nothing, nor does 0.4. The tilt to -0.6 steps back to 0. After a return
    // to centre, another -0.6 wraps from 0 to 1, and at the end 0.6 wraps from 1 to 0.
    const struct {
        float x;
        int index;
    } steps[] = {{0.6f, 1}, {0.6f, 1}, {0.4f, 1}, {-0.6f, 0}, {0, 0}, {-0.6f, 1}, {0, 1}, {0.6f, 0}};
    for (const auto& s : steps) {
        TouchControls::SetAxis("Horizontal", s.x);
        StepFrames(1);
        EXPECT_EQ(game->menu.indexSelect, s.index) << "x " << s.x;
    }
    TouchControls::SetAxis("Horizontal", 0);
}

TEST_F(FlappyGameTest, AOnTheBoardsRestartPlaysAgainWithAnEmptyMenuAtOnce) {
    Play();
    game->AddPoint(2);
    game->Suspend();
    StepFrames(1);
    EXPECT_EQ(Menu(), (std::vector<ButtonArcade*>{&game->BtnRestart, &game->BtnQuit}));
    EXPECT_TRUE(game->objectMoves.empty());
    // The test moves no stick, so A acts on the button that is selected when the board opens,
    // which is Restart.
    TouchControls::PressKey("q");
    StepFrames(1);
    TouchControls::ReleaseKey("q");
    EXPECT_EQ(game->Status(), MinigameStatus::RUNNING);
    EXPECT_TRUE(Menu().empty());
    EXPECT_EQ(game->currentPoint, 0);
    EXPECT_FALSE(game->gameController->gameover->ActiveSelf());
    EXPECT_TRUE(game->playerScripts->GetGameObject().ActiveSelf());
    EXPECT_FALSE(game->playerScripts->dead);
}

TEST_F(FlappyGameTest, PaymentsFollowHowTheRunEnds) {
    auto* ads = CreateObject("Ads")->AddComponent<AnswerAds>();
    ThirdPartyPlugin::SetAds(ads);
    Play();
    // Ten coins a point, capped.
    for (int i = 0; i < 12; ++i) game->AddPoint(1);
    EXPECT_EQ(game->currentCoin, 120);
    game->maxCoin = 100;
    // The thirteenth point would make 130 coins, but the total is held to the cap. The cap was
    // lowered below the 120 already earned, so this point brings the total down.
    game->AddPoint(1);
    EXPECT_EQ(game->currentCoin, 100);
    // The label shows the 13 points, not the coins.
    EXPECT_EQ(game->scoreCount->CoinCountText->text, "13");

    game->Suspend();
    // The end of the run pays by itself, before any ad is shown.
    EXPECT_EQ(host->paid, std::vector<float>{100});
    ads->claim = false;
    game->AdsGetMoneyEvt();
    EXPECT_EQ(host->paid, std::vector<float>{100}) << "an unclaimed ad pays nothing";
    EXPECT_EQ(host->CurrentGame(), game);
    ads->claim = true;
    game->AdsGetMoneyEvt();
    // The ad adds a second payment of the run's coins times ratioAds; the first payment stays as
    // it was.
    EXPECT_EQ(host->paid, (std::vector<float>{100, 100 * float(game->ratioAds)}));
    EXPECT_EQ(host->CurrentGame(), nullptr) << "the ad's payment closes the game";

    // Quitting from the pause menu gives up the run.
    StepFrames(2);
    // The ad closed the first cabinet, so a new one is needed. The host and its list of two
    // payments carry over.
    Launch();
    Play();
    game->AddPoint(3);
    game->Pause();
    game->QuitGame();
    // The 3 points of this run are worth 30 coins, yet the list still has just the two earlier
    // payments.
    EXPECT_EQ(host->paid.size(), 2u);
    EXPECT_EQ(host->CurrentGame(), nullptr);
}

TEST_F(FlappyGameTest, ColumnsComeEveryElevenTenthsOfASecondAndLeaveAtMinusTen) {
    Play();
    MinigameController& c = *game;
    StepSeconds(0.9f);
    EXPECT_TRUE(c.objectMoves.empty()) << "the first column waits a second";
    // Makes 1.1 s since the first check began, so the first column appears between 0.9 s and 1.1
    // s.
    StepSeconds(0.2f);
    ASSERT_EQ(c.objectMoves.size(), 1u);
    c.playerScripts->dead = true;  // a bird that cannot die keeps the field running
    c.playerScripts->GetGameObject().SetActive(false);
    for (int i = 0; i < 60 * 5; ++i) {
        StepFrames(1);
        for (size_t k = 1; k < c.objectMoves.size(); ++k) {
            // Neighbours are one spawn interval of travel apart. The tolerance allows for columns
            // that can appear only on whole frames.
            const float gap = c.objectMoves[k]->GetTransform().GetPosition().x -
                              c.objectMoves[k - 1]->GetTransform().GetPosition().x;
            ASSERT_NEAR(gap, ObjectManager::kInterval * c.objectMoves[k]->speed, 0.11f) << "frame " << i;
        }
        // Checked after each frame, so a column has to leave the list in the very frame in which
        // it reaches the limit.
        for (ObjectMove* m : c.objectMoves) ASSERT_GT(m->GetTransform().GetPosition().x, ObjectMove::kLeaveX);
    }
    // Columns left the pool and came back: at most 3 were ever on the field at once.
    EXPECT_LE(c.objectMoves.size(), 4u);

    // A continue holds the next column back a full second.
    c.Pause();
    const size_t onField = c.objectMoves.size();
    const float x = c.objectMoves.back()->GetTransform().GetPosition().x;
    // Longer than the spawn interval, so a timer that ignored the pause would show up here.
    StepSeconds(2);
    EXPECT_FLOAT_EQ(c.objectMoves.back()->GetTransform().GetPosition().x, x) << "paused columns stand";
    c.Continue();
    std::vector<ObjectMove*> before = c.objectMoves;
    StepSeconds(0.95f);
    // Columns may leave during this time, so the count may fall but must not grow. A tenth of a
    // second later the list has to differ from the copy.
    EXPECT_LE(c.objectMoves.size(), onField);
    StepSeconds(0.1f);
    EXPECT_NE(c.objectMoves, before);
}

TEST_F(FlappyGameTest, TheBestScoreIsKeptAcrossRuns) {
    Play();
    EXPECT_EQ(Run(0).first, "0");
    // Checks for the key itself and not for a value of 0, which a missing key could also read as.
    EXPECT_FALSE(engine::Prefs::HasKey(kKey)) << "a run of nothing stores nothing";
    Run(5);
    EXPECT_EQ(Run(7), (std::pair<std::string, int>{"7", 7}));
    EXPECT_EQ(engine::Prefs::GetFloat(kKey), 7);
    EXPECT_EQ(Run(3), (std::pair<std::string, int>{"7", 7})) << "the result reports the record";
    EXPECT_EQ(engine::Prefs::GetFloat(kKey), 7);
}

TEST_F(FlappyGameTest, ABrokenStoredBestReadsAsZeroAndIsReplacedOnlyByARecord) {
    Play();
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), -3, std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        engine::Prefs::SetFloat(kKey, v);
        ClearLog();
        EXPECT_EQ(Run(0).first, "0") << v;
        EXPECT_TRUE(Logged("flappy high score")) << v;
        // NaN is not equal to itself, so it needs its own test; -3 and infinity can be compared
        // directly.
        EXPECT_TRUE(std::isnan(v) ? std::isnan(engine::Prefs::GetFloat(kKey)) : engine::Prefs::GetFloat(kKey) == v)
            << "a run of nothing leaves the stored value alone";
        // The unusable value counts as 0, so 2 is a new record and is written, even over infinity,
        // which no score could beat by plain comparison.
        Run(2);
        EXPECT_EQ(engine::Prefs::GetFloat(kKey), 2);
    }
    engine::Prefs::SetString(kKey, "lots");
    EXPECT_EQ(MinigameController::ReadHighScore(), 0);
}

TEST_F(FlappyGameTest, ASecondLaunchOfTheCabinetPlaysNormally) {
    Play();
    StepSeconds(1.2f);
    // Makes sure the first cabinet really put a column on the field, or the second launch would
    // prove nothing about reuse.
    ASSERT_FALSE(game->objectMoves.empty());
    game->QuitGame();
    StepFrames(3);
    Launch();
    Play();
    StepSeconds(1.2f);
    ASSERT_EQ(game->objectMoves.size(), 1u) << "the new scene's pool serves the columns";
    // A column from the closed cabinet's pool would belong to the old scene.
    EXPECT_EQ(game->objectMoves[0]->GetGameObject().GetScene(), game->GetGameObject().GetScene());
}

TEST_F(FlappyGameTest, ATemplateWithBadNumbersDoesNotStart) {
    const struct {
        int maxCoin, ratioAds;
        const char* field;
    } cases[] = {{-1, 2, "maxCoin"}, {100, -1, "ratioAds"}};
    for (const auto& c : cases) {
        // The first case uses the cabinet from SetUp. Its launch is undone, so the second case has
        // to start a new one.
        if (!host->CurrentGame()) Launch();
        game->maxCoin = c.maxCoin;
        game->ratioAds = c.ratioAds;
        ClearLog();
        // Called again by hand after the fields are spoiled, because the launch itself already ran
        // with the numbers from the template.
        game->Initialize(host);
        EXPECT_NE(Errors().size(), 0u);
        EXPECT_TRUE(Logged(c.field)) << c.field;
        EXPECT_EQ(host->CurrentGame(), nullptr) << "the launch is undone";
        StepFrames(2);
    }
}

}  // namespace
}  // namespace gridtown::testing
