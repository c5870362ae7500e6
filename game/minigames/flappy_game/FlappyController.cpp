/*
 * Runs one flappy round as a state machine over status, from the start prompt through running and
 * paused to game over. The host calls GameUpdate for input, menus and the bird, and
 * GameFixedUpdate for the columns; Initialize must come first, since it stores the host and binds
 * the buttons. Two fields share the work: status picks the menu, while pause stops the bird's
 * updates and the columns. The bird reports back through AddPoint and Suspend, and Suspend pays
 * the coins, stores the record and shows the board.
 */
#include "game/minigames/flappy_game/FlappyController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/prefs/PreferenceStore.h"

GT_DEFINE_TYPE(FlappyGame::MinigameController, "FlappyGame.MinigameController") {
    t.Field("id", &FlappyGame::MinigameController::id);
    t.Field("playerScripts", &FlappyGame::MinigameController::playerScripts);
    t.Field("gameController", &FlappyGame::MinigameController::gameController);
    t.Field("objectManager", &FlappyGame::MinigameController::objectManager);
    t.Field("rateUpdate", &FlappyGame::MinigameController::rateUpdate);
    t.Field("ratioAds", &FlappyGame::MinigameController::ratioAds);
    t.Field("maxCoin", &FlappyGame::MinigameController::maxCoin);
    t.Field("gravity", &FlappyGame::MinigameController::gravity);
    t.Field("BtnQuit", &FlappyGame::MinigameController::BtnQuit);
    t.Field("BtnRestart", &FlappyGame::MinigameController::BtnRestart);
    t.Field("BtnTabtoPlay", &FlappyGame::MinigameController::BtnTabtoPlay);
    t.Field("BtnQuitPause", &FlappyGame::MinigameController::BtnQuitPause);
    t.Field("BtnContinue", &FlappyGame::MinigameController::BtnContinue);
    t.Field("scoreCount", &FlappyGame::MinigameController::scoreCount);
    t.Field("adsButton", &FlappyGame::MinigameController::adsButton);
}

namespace FlappyGame {

// Names only the first bad setting, because the checks form one else-if chain. Zero passes for
// both numbers. The template is checked only if a PoolManager exists among the children.
bool MinigameController::CheckData() {
    const char* field = nullptr;
    // A negative maxCoin must not get through: AddPoint uses it as the upper bound of std::clamp
    // with 0 as the lower, and std::clamp is undefined when the upper bound is the smaller one.
    if (maxCoin < 0) field = "maxCoin";
    else if (ratioAds < 0) field = "ratioAds";
    else if (PoolManager* pools = GetGameObject().GetComponentInChildren<PoolManager>();
             pools && pools->columnobj.objectTemplate.Empty())
        field = "columnobj.objectTemplate";
    if (!field) return true;
    GT_CLOG_ERROR("flappy game template '" << GetGameObject().GetName() << "': " << field
                                          << " is invalid; the cabinet does not start");
    return false;
}

void MinigameController::Initialize(IMinigameManager* host) {
    // Stored before the check, because the failure path already needs the host to quit the game.
    manager = host;
    if (!CheckData()) {
        status = MinigameStatus::UNINITIALIZED;
        if (manager) manager->QuitMiniGame();
        return;
    }
    BtnQuit.Init([this] { QuitGame(); });
    BtnRestart.Init([this] { Restart(); });
    BtnTabtoPlay.Init([this] { StartPlay(); });
    BtnQuitPause.Init([this] { QuitGame(); });
    BtnContinue.Init([this] { Continue(); });
    // The mouse chooses a menu button as A does; the board's ad button asks for the ad.
    CabinetMenu::BindClicks(*this, {&BtnQuit, &BtnRestart, &BtnTabtoPlay, &BtnQuitPause, &BtnContinue});
    if (engine::Button* ads = adsButton.Get()) ads->onClick.AddListener(this, [this] { AdsGetMoneyEvt(); });
    if (engine::Scene* scene = GetGameObject().GetScene()) engine::Physics2D::SetGravity(scene, gravity);
    currentPoint = currentCoin = 0;
    // The game begins held: pause keeps GameUpdate from updating the bird and GameFixedUpdate from
    // moving columns until StartPlay clears it.
    pause = true;
    status = MinigameStatus::IS_STARTED;
    if (PlayerScripts* bird = playerScripts.Get()) {
        bird->gameController = this;
        bird->dead = false;
        // Without this, gravity would pull the bird down while the start prompt is still showing.
        bird->Freeze(true);
    }
    RefreshMenu();
}

// Rebuilds only when status differs from the last one handled, so calling it every frame does not
// build the same menu again. While running, the menu gets no entries.
void MinigameController::RefreshMenu() {
    if (status == currentStatus) return;
    currentStatus = status;
    switch (status) {
        case MinigameStatus::IS_STARTED:
            menu.Rebuild(*this, {&BtnTabtoPlay});
            break;
        case MinigameStatus::RUNNING:
            menu.Rebuild(*this, {});
            break;
        case MinigameStatus::GAMEOVER:
            menu.Rebuild(*this, {&BtnRestart, &BtnQuit});
            break;
        case MinigameStatus::PAUSED:
            menu.Rebuild(*this, {&BtnContinue, &BtnQuitPause});
            break;
        default:
            break;
    }
}

void MinigameController::StartPlay() {
    status = MinigameStatus::RUNNING;
    if (GameController* g = gameController.Get()) g->StartGame();
    pause = false;
    if (PlayerScripts* bird = playerScripts.Get()) bird->Freeze(false);
    if (ObjectManager* spawner = objectManager.Get()) spawner->CustomStart();
}

void MinigameController::GameUpdate(float deltaTime) {
    if (manager) {
        // The pause test keeps B from pausing a second time, as Pause sets that flag. B has no
        // effect at the start prompt or on the game-over board, where status is neither of the
        // two.
        if ((status == MinigameStatus::RUNNING || status == MinigameStatus::PAUSED) && !pause &&
            manager->GetButtonDown(MinigameButtons::BUTTON_B))
            Pause();
        if (status != MinigameStatus::RUNNING && !menu.Empty()) {
            menu.Stick(*this, manager->JoystickInput().x);
            if (manager->GetButtonDown(MinigameButtons::BUTTON_A)) menu.Choose();
        }
    }
    // A menu choice above can run QuitGame, which sets this status; the rest of the frame must
    // then leave the menu and the bird alone.
    if (status == MinigameStatus::UNINITIALIZED) return;  // quit from the menu
    RefreshMenu();
    if (!pause)
        if (PlayerScripts* bird = playerScripts.Get()) bird->CustomUpdate(deltaTime);
}

void MinigameController::GameFixedUpdate(float fixedDeltaTime) {
    // Columns stay in objectMoves during a pause and go on from where they stood once the flag
    // clears.
    if (pause) return;
    // A copy: a column that leaves removes itself from the list.
    const std::vector<ObjectMove*> columns = objectMoves;
    for (ObjectMove* column : columns) column->CustomFixedUpdate(fixedDeltaTime);
}

// Spawning runs on its own timer, independent of the pause flag, so it has to be stopped
// separately or new columns would pile up at the start point.
void MinigameController::Pause() {
    pause = true;
    status = MinigameStatus::PAUSED;
    if (GameController* g = gameController.Get()) g->PauseGame();
    if (PlayerScripts* bird = playerScripts.Get()) bird->Freeze(true);
    if (ObjectManager* spawner = objectManager.Get()) spawner->StopSpawn();
}

void MinigameController::Continue() {
    status = MinigameStatus::RUNNING;
    pause = false;
    if (PlayerScripts* bird = playerScripts.Get()) bird->Freeze(false);
    if (GameController* g = gameController.Get()) g->Resume();
    // Uses ReSpawnObj rather than CustomStart, which would also reset the spawner's score. The
    // wait starts afresh: the next column comes 1 s after continuing, however long ago the last
    // one appeared.
    if (ObjectManager* spawner = objectManager.Get()) spawner->ReSpawnObj();
}

// Expects the field to be empty already, since Suspend removes the columns and nothing here does.
// The bird is put back by the GameController's ReStart, which also clears its dead flag.
void MinigameController::Restart() {
    status = MinigameStatus::RUNNING;
    pause = false;
    if (GameController* g = gameController.Get()) g->ReStart();
    currentPoint = currentCoin = 0;
    if (ScoreCount* label = scoreCount.Get()) label->UpdateCoin(0);
    if (ObjectManager* spawner = objectManager.Get()) spawner->CustomStart();
}

float MinigameController::ReadHighScore() {
    engine::PreferenceStore& prefs = engine::Prefs::Current();
    // A missing key is the normal first run, so it returns 0 without the warning below.
    if (!prefs.HasKey(high_score)) return 0;
    const auto type = prefs.TypeOf(high_score);
    const float value = prefs.GetFloat(high_score, -1);
    // The type is read as well as the value, so an entry stored as another type is refused even if
    // it converts to a usable number. For example, a stored float of -5 reads as 0.
    if (type != engine::PreferenceStore::Type::Float || !std::isfinite(value) || value < 0) {
        GT_LOG_WARNING("the stored flappy high score is not a number of at least 0; it counts as 0");
        return 0;
    }
    return value;
}

void MinigameController::Suspend() {
    status = MinigameStatus::GAMEOVER;
    if (manager) manager->GameOverEvt(currentCoin);
    if (ObjectManager* spawner = objectManager.Get()) spawner->StopSpawn();
    while (!objectMoves.empty()) objectMoves.front()->death();
    float best = ReadHighScore();
    // Strictly less, so equalling the record writes nothing. With a record of 12, a run of 12
    // leaves the store alone and a run of 13 replaces it.
    if (std::isfinite(currentPoint) && best < currentPoint) {
        engine::Prefs::SetFloat(high_score, currentPoint);
        engine::Prefs::Current().Save();
        best = currentPoint;
    }
    if (GameController* g = gameController.Get()) g->GameOver(currentPoint, best, currentCoin);
    // Coins and record are cut to whole numbers for the result, while the board above gets the
    // float values.
    onGameResult.Raise(MinigameResult{true, static_cast<int>(currentCoin), static_cast<int>(best)});
}

void MinigameController::QuitGame() {
    GT_CLOG_DEBUG("quit the flappy game");
    status = MinigameStatus::UNINITIALIZED;
    if (GameController* g = gameController.Get()) {
        engine::Time::SetTimeScale(1);
        engine::World::Destroy(g);
    }
    if (IMinigameManager* host = IMinigameManager::Instance()) host->QuitMiniGame();
}

void MinigameController::AddPoint(float value) {
    currentPoint += value;
    // Coins are recomputed from the total rather than added up, so the cap holds on every call.
    // With maxCoin 50, 3 points give 30 coins and 7 points give 50 instead of 70.
    currentCoin = std::clamp(currentPoint * 10, 0.0f, static_cast<float>(maxCoin));
    // The label shows points, not coins, despite the method's name.
    if (ScoreCount* label = scoreCount.Get()) label->UpdateCoin(currentPoint);
}

void MinigameController::AdsGetMoneyEvt() {
    if (!manager) return;
    // The ad may answer after the game is gone.
    manager->OnShowAdsRewarded([self = engine::Ref<MinigameController>(this)] {
        MinigameController* game = self.Get();
        if (!game) return;
        // Reports the coins times ratioAds: 50 coins with a ratio of 2 give 100, and a ratio of 0
        // gives nothing. This must precede QuitGame, which ends the game.
        if (game->manager) game->manager->GameOverEvt(game->currentCoin * static_cast<float>(game->ratioAds));
        game->QuitGame();
    });
}

}  // namespace FlappyGame
