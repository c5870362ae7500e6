/*
 * Plays the plane shooter through its real template: a PayHost launches it, and tests drive it
 * with TouchControls or by calling the actors directly, then step frames and read the state back.
 * The helpers reach the actors through the current game pointer, which Launch renews after a quit.
 * Killing a whole formation brings the next stage within the same call, so lists of enemies change
 * under the tests' hands. Time scale, touch input, ads and preferences are global, and TearDown
 * puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControls.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/minigames/host/MinigameManager.h"
#include "game/minigames/plane_shooter/MinigameController.h"
#include "game/minigames/plane_shooter/PlaneActors.h"
#include "game/minigames/plane_shooter/PlaneShooterGame.h"
#include "game/minigames/plane_shooter/Spawner.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/game/minigames/MinigameTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace gridtown::testing {
namespace {

using namespace PlaneShooter;
using engine::TouchControls;

// The plane shooter cabinet's template from content, launched by a host in a bare world.
class PlaneShooterTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The store in place is kept and goes back in TearDown; the games write to the in-memory
        // one.
        previousPrefs = engine::Prefs::Install(engine::PreferenceStore::OpenInMemory());
        // The simulated keys and axes reach the game through this system, so it has to be in the
        // world before the launch.
        World().AddSystem(std::make_unique<engine::InputSystem>());
        host = CreateObject("Host")->AddComponent<PayHost>();
        host->miniGameLibrary =
            engine::ContentDatabase::Get().LoadAsset<MiniGameLibrary>("data/minigames/MiniGameLibrary.json");
        ASSERT_NE(host->miniGameLibrary, nullptr);
        Launch();
    }
    // Also covers a test that stops half way, for instance paused with a key held. The world goes
    // before the preferences are restored, so anything written during its teardown still lands in
    // the in-memory store.
    void TearDown() override {
        TouchControls::SetAxis("Horizontal", 0);
        TouchControls::SetAxis("Vertical", 0);
        TouchControls::ReleaseKey("q");
        TouchControls::ReleaseKey("e");
        ThirdPartyPlugin::SetAds(nullptr);
        engine::Time::SetTimeScale(1);
        WorldFixture::TearDown();
        engine::Prefs::Install(std::move(previousPrefs));
    }
    // Call again after a quit: the old game pointer belongs to the game that ended. The game
    // controller is checked after one frame, once the spawned template has started.
    void Launch() {
        host->CreateMiniGame("plane_shooter", nullptr);
        game = dynamic_cast<MinigameController*>(host->CurrentGame());
        ASSERT_NE(game, nullptr);
        StepFrames(1);
        ASSERT_NE(game->gameController.Get(), nullptr);
    }
    // Key down and key up get a frame each, so two calls in a row count as two separate presses.
    void Press(const char* key) {
        TouchControls::PressKey(key);
        StepFrames(1);
        TouchControls::ReleaseKey(key);
        StepFrames(1);
    }
    // These accessors dereference the current game without a check, so they are for use while a
    // game is running.
    GameController& Screen() const { return *game->gameController; }
    Spawner& Enemies() const { return *Screen().enemySpawner; }
    PlayerMove& Plane() const { return *game->playerMove; }
    PoolManager& Pools() const { return *PoolManager::Instance(); }
    std::vector<ButtonArcade*> Menu() const { return game->menu.buttons; }
    // An enemy shot dropped on the plane, resting there until the 2D step finds the contact.
    void ShootPlane() {
        // Pool 1 holds the enemies' shots; pool 0 holds the plane's.
        engine::GameObject* go = Pools().Take(Pools().bulletPool[1]);
        ASSERT_NE(go, nullptr);
        // Without speed the shot stays on the plane instead of flying past it before the contact
        // is found.
        go->GetComponent<EnemyBullet>()->speed = 0;
        go->GetTransform().SetPosition(Plane().GetTransform().GetPosition());
        StepFrames(3);
    }
    void KillFormation() {
        // A copy, because Die takes the enemy out of the spawner's list and the last death fills
        // that list with the next formation.
        const std::vector<EnemyScripts*> formation = Enemies().enemies;
        for (EnemyScripts* e : formation) e->Die();
    }
    // Tells a pattern by its size alone. Patterns 1, 3 and 5 all have 10 enemies, so each of them
    // comes back as 1; 12 gives 2, 11 gives 4, and an unknown size gives 0.
    static int PatternOf(size_t count) {
        for (int p = 1; p <= Spawner::kPatterns; ++p)
            if (Spawner::Formation(p, 0).size() == count) return p;
        return 0;
    }
    static bool Active(const engine::Component* c) { return c->GetGameObject().ActiveInHierarchy(); }

    std::unique_ptr<engine::PreferenceStore> previousPrefs;
    PayHost* host = nullptr;
    MinigameController* game = nullptr;
};

TEST_F(PlaneShooterTest, TheFirstFormationIsPatternFiveAndComesDownFifteenToFire) {
    EXPECT_EQ(host->currentFrameRate, 50);
    EXPECT_EQ(game->Status(), MinigameStatus::RUNNING);
    EXPECT_TRUE(Menu().empty());
    const std::vector<glm::vec2> five = Spawner::Formation(5, Enemies().defaultYSpawn);
    // Rows of 4, 3, 2 and 1, with 5 between neighbours and each row 2.5 below the one before: a
    // triangle pointing down.
    const std::vector<float> xs = {-7.5f, -2.5f, 2.5f, 7.5f, -5, 0, 5, -2.5f, 2.5f, 0};
    const std::vector<float> downs = {0, 0, 0, 0, 2.5f, 2.5f, 2.5f, 5, 5, 7.5f};
    ASSERT_EQ(Enemies().enemies.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const glm::vec3 p = Enemies().enemies[i]->GetTransform().GetPosition();
        EXPECT_FLOAT_EQ(p.x, xs[i]) << i;
        // currentRange is the height where an enemy stops, 15 below its own spawn height. The tip,
        // 7.5 under the top row, stops 22.5 below defaultYSpawn.
        EXPECT_FLOAT_EQ(Enemies().enemies[i]->currentRange, Enemies().defaultYSpawn - downs[i] - 15) << i;
        EXPECT_EQ(five[i], glm::vec2(xs[i], Enemies().defaultYSpawn - downs[i])) << i;
    }
    // The other patterns' sizes.
    const size_t counts[] = {10, 12, 10, 11, 10};
    // Patterns count from 1 and the array from 0.
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(Spawner::Formation(p, 0).size(), counts[p - 1]) << p;

    EXPECT_FALSE(Plane().isShoot) << "silent while the formation moves in";
    StepSeconds(0.6f);
    EXPECT_TRUE(Screen().textStage->GetGameObject().ActiveSelf());
    EXPECT_EQ(Screen().textStage->text, "STAGE 1");
    StepSeconds(3.0f);
    for (EnemyScripts* e : Enemies().enemies) {
        EXPECT_TRUE(e->isShoot);
        // The tolerance leaves room for the last movement step not ending exactly on the stopping
        // height.
        EXPECT_NEAR(e->GetTransform().GetPosition().y, e->currentRange, 0.2f);
    }
    EXPECT_TRUE(Plane().isShoot);
    EXPECT_FALSE(Screen().textStage->GetGameObject().ActiveSelf());
    StepSeconds(5.0f);
    size_t shots = 0;
    for (EnemyScripts* e : Enemies().enemies) shots += e->bullets.size();
    EXPECT_GT(shots, 0u) << "the formation fires back";
}

TEST_F(PlaneShooterTest, ClearingAFormationBringsTheNextStageAndARandomPattern) {
    std::set<int> patterns;
    size_t kills = 0;
    for (int stage = 2; stage <= 9; ++stage) {
        // Counted before the kill, since afterwards the list already holds the next formation.
        kills += Enemies().enemies.size();
        KillFormation();
        EXPECT_EQ(Screen().currentStage, stage);
        const int pattern = PatternOf(Enemies().enemies.size());
        ASSERT_NE(pattern, 0) << Enemies().enemies.size();
        // PatternOf merges the three patterns of 10, so the set can hold at most 1, 2 and 4. Two
        // different sizes among the eight draws are enough for the check below.
        patterns.insert(pattern);
        for (EnemyScripts* e : Enemies().enemies) EXPECT_TRUE(Active(e));
        StepSeconds(0.6f);
        EXPECT_EQ(Screen().textStage->text, "STAGE " + std::to_string(stage));
    }
    EXPECT_GT(patterns.size(), 1u) << "drawn, not fixed";
    EXPECT_EQ(game->currentPoint, 100.0f * float(kills));
}

TEST_F(PlaneShooterTest, EveryKillScoresAndDropsACoinThatPaysOnlyWhenCaught) {
    // The plane waits at the right edge, clear of every column of the formation.
    Plane().posPlayer = glm::vec3(Plane().limitX, -7, 0);
    // posPlayer and the transform are set to the same point so that the two agree when the plane
    // next updates.
    Plane().GetTransform().SetPosition(Plane().posPlayer);
    EnemyScripts* first = Enemies().enemies[0];
    const glm::vec3 at = first->GetTransform().GetPosition();
    first->Die();
    EXPECT_EQ(game->currentPoint, 100);
    EXPECT_FALSE(Active(first));
    ASSERT_EQ(Enemies().coins.size(), 1u);
    Coin* lost = Enemies().coins[0];
    EXPECT_EQ(lost->GetTransform().GetPosition(), at);
    // The coin falls far to the left of the plane.
    StepSeconds(12);
    EXPECT_FALSE(Active(lost));
    EXPECT_TRUE(Enemies().coins.empty());
    EXPECT_EQ(game->currentCoin, 0) << "a missed coin is lost";

    // The first enemy has left the list, so index 0 is now another one.
    Enemies().enemies[0]->Die();
    Coin* caught = Enemies().coins.back();
    // Puts the coin on the plane rather than waiting for it to fall, then steps a few frames for
    // the contact to be found.
    caught->GetTransform().SetPosition(Plane().GetTransform().GetPosition());
    StepFrames(3);
    EXPECT_FALSE(Active(caught));
    EXPECT_EQ(game->currentCoin, 10);
    EXPECT_EQ(game->cointCount->CoinCountText->text, "10");
    // Two kills at 100 each; catching the coin adds no points.
    EXPECT_EQ(game->currentPoint, 200);
}

TEST_F(PlaneShooterTest, SixHitsShowTwoLivesOneLifeAndNoneAndEndTheRun) {
    // Two hits make a life, and a life begun still counts: health 5 shows x3, 4 and 3 show x2, 2
    // and 1 show x1, 0 shows x0. The entry for a hit is at hit - 1.
    const char* labels[] = {"x3", "x2", "x2", "x1", "x1", "x0"};
    ASSERT_EQ(Plane().maxHealth, 6);
    for (int hit = 1; hit <= 6; ++hit) {
        ShootPlane();
        EXPECT_EQ(Plane().health, 6 - hit);
        EXPECT_EQ(Screen().playerHeals->text, hit == 1 ? std::string("x3") : labels[hit - 1]) << "hit " << hit;
    }
    EXPECT_EQ(Screen().playerHeals->text, "x0");
    EXPECT_FALSE(Plane().GetGameObject().ActiveSelf());
    EXPECT_EQ(game->Status(), MinigameStatus::GAMEOVER);
    // The end of the run makes one payment even with no coins caught, so the list holds a single 0
    // and is not empty.
    EXPECT_EQ(host->paid, std::vector<float>{0});
    EXPECT_TRUE(Screen().Gameoverpanel->ActiveSelf());
    EXPECT_FALSE(Screen().CoinInGame->ActiveSelf());
    bool blast = false;
    // Which copy of the blast was taken does not matter, so one active copy in the pool is enough.
    for (const auto& b : Pools().ParticalBlastPool[0].listPool) blast |= b->ActiveSelf();
    EXPECT_TRUE(blast) << "the plane's explosion plays";
}

// Hits twice in quick succession, so the flash of the second hit must also leave the sprite at
// full white and not at some faded colour in between.
TEST_F(PlaneShooterTest, ADamageFlashEndsWhite) {
    ShootPlane();
    ShootPlane();
    StepFrames(2);
    EXPECT_LT(Plane().SpriteColor().a, 1.0f) << "flashing";
    StepSeconds(3);
    EXPECT_EQ(Plane().SpriteColor(), engine::Color::White());
}

// The steps up to the game over move stage, points, coins, position, health and colour away from
// their starting values, so that the checks after the restart have something to find if a reset is
// left out.
TEST_F(PlaneShooterTest, RestartGivesStageOneOnlyTheNewFormationAndTheWhitePlaneAtItsSpawn) {
    for (int i = 0; i < 10; ++i) KillFormation();
    game->AddCoin(30);
    ASSERT_GT(Screen().currentStage, 1);
    TouchControls::SetAxis("Horizontal", 1);
    StepSeconds(0.5f);
    TouchControls::SetAxis("Horizontal", 0);
    for (int hit = 0; hit < 6; ++hit) ShootPlane();
    ASSERT_EQ(game->Status(), MinigameStatus::GAMEOVER);
    StepFrames(1);
    EXPECT_EQ(Menu(), (std::vector<ButtonArcade*>{&game->BtnRestart, &game->BtnQuitLose}));

    // Restart is the first button of the menu and is selected, so the key triggers it. Nothing but
    // this one frame passes before the checks.
    TouchControls::PressKey("q");
    StepFrames(1);
    TouchControls::ReleaseKey("q");
    EXPECT_EQ(game->Status(), MinigameStatus::RUNNING);
    EXPECT_TRUE(Menu().empty()) << "the running menu is built in the same frame";
    EXPECT_EQ(Screen().currentStage, 1);
    EXPECT_EQ(game->currentPoint, 0);
    EXPECT_EQ(game->currentCoin, 0);
    EXPECT_EQ(game->cointCount->CoinCountText->text, "0");
    EXPECT_EQ(Screen().playerHeals->text, "x3");
    EXPECT_FALSE(Screen().Gameoverpanel->ActiveSelf());
    EXPECT_TRUE(Plane().GetGameObject().ActiveSelf());
    EXPECT_EQ(Plane().GetTransform().GetPosition(), Screen().playerSpawner->pointSpawnn);
    EXPECT_EQ(Plane().health, 6);
    EXPECT_EQ(Plane().SpriteColor(), engine::Color::White());
    EXPECT_TRUE(Enemies().coins.empty());
    ASSERT_NE(PatternOf(Enemies().enemies.size()), 0);
    // Counts active copies in all enemy pools, not just those the spawner lists; an old enemy left
    // on the field would make this larger than the formation.
    size_t live = 0;
    for (const auto& pool : Pools().enemyes)
        for (const auto& e : pool.listPool) live += e->ActiveSelf();
    EXPECT_EQ(live, Enemies().enemies.size()) << "only the new formation is on the field";
}

TEST_F(PlaneShooterTest, PausingFreezesTheFieldAndTheStickWalksTheMenu) {
    StepSeconds(1);
    Press("e");
    ASSERT_EQ(game->Status(), MinigameStatus::PAUSED);
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_TRUE(Screen().PauseMenu->ActiveSelf());
    EXPECT_EQ(Menu(), (std::vector<ButtonArcade*>{&game->BtnContinue, &game->BtnQuit}));
    std::vector<glm::vec3> before;
    for (EnemyScripts* e : Enemies().enemies) before.push_back(e->GetTransform().GetPosition());
    const glm::vec3 plane = Plane().GetTransform().GetPosition();
    // Held through the pause, so a plane that still listened to the stick would drift and fail the
    // position check.
    TouchControls::SetAxis("Vertical", 1);
    const struct {
        float x;
        int index;
    } steps[] = {{0.6f, 1}, {0.6f, 1}, {0.4f, 1}, {-0.6f, 0}, {0, 0}, {-0.6f, 1}, {0, 1}, {0.6f, 0}};
    for (const auto& s : steps) {
        TouchControls::SetAxis("Horizontal", s.x);
        StepFrames(1);
        EXPECT_EQ(game->menu.indexSelect, s.index) << "x " << s.x;
    }
    StepSeconds(1);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Enemies().enemies[i]->GetTransform().GetPosition(), before[i]);
    EXPECT_EQ(Plane().GetTransform().GetPosition(), plane);
    Press("e");
    EXPECT_EQ(game->Status(), MinigameStatus::PAUSED) << "B while paused does nothing";
    TouchControls::SetAxis("Horizontal", 0);
    TouchControls::SetAxis("Vertical", 0);
    Press("q");  // Continue is selected
    EXPECT_EQ(game->Status(), MinigameStatus::RUNNING);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(Screen().PauseMenu->ActiveSelf());

    game->Suspend();
    Press("e");
    EXPECT_EQ(game->Status(), MinigameStatus::GAMEOVER) << "B on the board does nothing";
}

TEST_F(PlaneShooterTest, PaymentsFollowHowTheRunEnds) {
    auto* ads = CreateObject("Ads")->AddComponent<AnswerAds>();
    ThirdPartyPlugin::SetAds(ads);
    // Set on this game instance, so the relaunched games below use their template's own limit.
    // Twelve coins of 10 would make 120 and are cut to 100.
    game->maxCoin = 100;
    for (int i = 0; i < 12; ++i) game->AddCoin(10);
    EXPECT_EQ(game->currentCoin, 100) << "capped";
    // Suspend ends the run and pays it out, which is why the later quits from the board must add
    // nothing.
    game->Suspend();
    EXPECT_EQ(host->paid, std::vector<float>{100});
    ads->claim = false;
    game->AdsGetMoneyEvt();
    EXPECT_EQ(host->paid, std::vector<float>{100}) << "an unclaimed ad pays nothing";
    EXPECT_EQ(host->CurrentGame(), game);
    ads->claim = true;
    // A claimed ad pays the run's coins times ratioAds on top of the first payment and then quits,
    // leaving the host without a game.
    game->AdsGetMoneyEvt();
    EXPECT_EQ(host->paid, (std::vector<float>{100, 100 * float(game->ratioAds)})) << "and quitting adds nothing";
    EXPECT_EQ(host->CurrentGame(), nullptr);

    // Quitting from the board pays nothing more.
    StepFrames(2);
    Launch();
    game->AddCoin(20);
    game->Suspend();
    game->QuitGame();
    // The 100, the ad's bonus and this run's 20: had the quit paid as well, there would be a
    // fourth entry.
    EXPECT_EQ(host->paid.size(), 3u);
    EXPECT_EQ(host->paid.back(), 20);

    // Quitting from the pause menu pays what the run gathered.
    StepFrames(2);
    Launch();
    game->AddCoin(30);
    game->Pause();
    game->QuitGame();
    EXPECT_EQ(host->paid.size(), 4u);
    EXPECT_EQ(host->paid.back(), 30);
    // Pausing set the time scale to 0, and quitting from there has to bring it back to 1.
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

// The watched enemy dying on the way in, or the formation arriving before the banner shows,
// still starts the fight.
TEST_F(PlaneShooterTest, AStageAlwaysReachesItsFight) {
    // The watched enemy is the front of the list, so when it dies the role passes to the next one.
    EnemyScripts* watched = Enemies().Watched();
    ASSERT_EQ(watched, Enemies().enemies.front());
    watched->Die();
    EXPECT_EQ(Enemies().Watched(), Enemies().enemies.front());
    StepSeconds(3.5f);
    EXPECT_TRUE(Screen().Fighting());
    EXPECT_TRUE(Plane().isShoot);
    EXPECT_FALSE(Screen().textStage->GetGameObject().ActiveSelf());

    // A formation that is in place within the banner's wait.
    for (const auto& pool : Pools().enemyes)
        for (const auto& e : pool.listPool) e->GetComponent<EnemyScripts>()->speed = 1000;
    // The speed was raised on pooled copies, in use or not, so whichever pattern is drawn next is
    // in place within the three frames that follow.
    KillFormation();
    StepFrames(3);
    EXPECT_TRUE(Screen().Fighting());
    // Long enough for the banner's wait to run out; a banner that came up after the fight had
    // begun would still be showing.
    StepSeconds(1);
    EXPECT_TRUE(Plane().isShoot);
    EXPECT_FALSE(Screen().textStage->GetGameObject().ActiveSelf());
    EXPECT_EQ(Screen().currentStage, 2);
}

TEST_F(PlaneShooterTest, PoolsGrowByOneWhenAllCopiesAreInUse) {
    objectPool& coins = Pools().coinPool;
    const size_t made = coins.listPool.size();
    // Holds because no coin has been taken yet; growth is measured from this size.
    ASSERT_EQ(made, size_t(coins.amountToPool));
    for (size_t i = 0; i < made; ++i) Pools().Take(coins);
    EXPECT_EQ(coins.listPool.size(), made);
    engine::GameObject* extra = Pools().Take(coins);
    EXPECT_EQ(coins.listPool.size(), made + 1);
    EXPECT_TRUE(extra->ActiveSelf());
    // Switching a copy off is what returns it to the pool; there is no separate call for it.
    extra->SetActive(false);
    EXPECT_EQ(Pools().Take(coins), extra) << "a free copy is reused before another is made";
    EXPECT_EQ(coins.listPool.size(), made + 1);
}

TEST_F(PlaneShooterTest, ASecondLaunchPlaysInItsOwnSceneWithOrdinaryEventsLoggedQuietly) {
    StepSeconds(4);
    // Drops the messages of the first run, so the checks below cover the quit and the second
    // launch.
    ClearLog();
    game->QuitGame();
    StepFrames(3);
    Launch();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_TRUE(Logged("Quitt"));
    engine::Scene* scene = game->GetGameObject().GetScene();
    ASSERT_NE(PoolManager::Instance(), nullptr);
    // The instances of the first game went with its scene, so the singletons must now name those
    // of the second.
    EXPECT_EQ(PoolManager::Instance()->GetGameObject().GetScene(), scene);
    EXPECT_EQ(AudioManager::Instance()->GetGameObject().GetScene(), scene);
    ASSERT_EQ(Enemies().enemies.size(), 10u);
    StepSeconds(4);
    size_t shots = 0;
    for (const auto& b : Pools().bulletPool[0].listPool) shots += b->ActiveSelf();
    EXPECT_GT(shots, 0u) << "the plane fires from the new scene's pool";
    for (EnemyScripts* e : Enemies().enemies) EXPECT_EQ(e->GetGameObject().GetScene(), scene);
}

TEST_F(PlaneShooterTest, ATemplateWithBadNumbersOrAPoolWithoutATemplateDoesNotStart) {
    const struct {
        int maxCoin, ratioAds;
        bool dropCoinTemplate;
        const char* field;
    } cases[] = {{-1, 2, false, "maxCoin"}, {100, -1, false, "ratioAds"}, {100, 2, true, "coinPool"}};
    for (const auto& c : cases) {
        // A failed Initialize ends the game, so later cases need a fresh launch, which also brings
        // back the template's good numbers. The first case uses the game from SetUp.
        if (!host->CurrentGame()) Launch();
        game->maxCoin = c.maxCoin;
        game->ratioAds = c.ratioAds;
        if (c.dropCoinTemplate) Pools().coinPool.objectToPool = {};
        ClearLog();
        // Initializes the running game a second time, now with the bad value in place; the log
        // must name the field at fault.
        game->Initialize(host);
        EXPECT_NE(Errors().size(), 0u);
        EXPECT_TRUE(Logged(c.field)) << c.field;
        EXPECT_EQ(host->CurrentGame(), nullptr) << "the launch is undone";
        StepFrames(2);
    }
}

}  // namespace
}  // namespace gridtown::testing
