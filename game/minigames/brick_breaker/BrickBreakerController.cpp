/*
 * Joins the host's minigame interface to the spawner, the cannon and the panels. Initialize stores
 * the host, sets the three parts up and wires the buttons; after that GameUpdate drives the cannon
 * and turns the cabinet's buttons into the same calls the screen buttons make. When a volley is
 * over the cannon calls Suspend, which passes the turn to GamePlay for judging. The parts are
 * checked on use, so one left unset is skipped.
 */
#include "game/minigames/brick_breaker/BrickBreakerController.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(BrickBreakerController, "BrickBreakerController") {
    t.Field("id", &BrickBreakerController::id);
    t.Field("spawner", &BrickBreakerController::spawner);
    t.Field("ballcanon", &BrickBreakerController::ballcanon);
    t.Field("gamePlay", &BrickBreakerController::gamePlay);
    t.Field("Reload", &BrickBreakerController::Reload);
    t.Field("Exit", &BrickBreakerController::Exit);
    t.Field("gamePause", &BrickBreakerController::gamePause);
    t.Field("ctn", &BrickBreakerController::ctn);
    t.Field("btnShot", &BrickBreakerController::btnShot);
}

void BrickBreakerController::Initialize(IMinigameManager* host) {
    manager = host;
    if (auto* s = spawner.Get()) s->Init();
    if (auto* c = ballcanon.Get()) c->Init();
    if (auto* g = gamePlay.Get()) g->Init();
    auto wire = [this](const engine::Ref<engine::Button>& button, std::function<void()> action) {
        if (engine::Button* b = button.Get()) b->onClick.AddListener(this, std::move(action));
    };
    wire(gamePause, [this] { Pause(); });
    wire(ctn, [this] {
        if (auto* g = gamePlay.Get()) g->GameContinue();
        status = MinigameStatus::RUNNING;
    });
    wire(Reload, [this] { Restart(); });
    wire(Exit, [this] { QuitGame(); });
    wire(btnShot, [this] { shot(); });
}

// The cannon's Reload also stops a volley in flight, so its end cannot reach Suspend in the new
// game.
void BrickBreakerController::Restart() {
    status = MinigameStatus::IS_STARTED;
    if (auto* g = gamePlay.Get()) g->GameReload();
    if (auto* s = spawner.Get()) s->Reload();
    if (auto* c = ballcanon.Get()) c->Reload();
}

void BrickBreakerController::GameUpdate(float) {
    status = MinigameStatus::RUNNING;
    if (auto* c = ballcanon.Get()) c->CustomUpdate();
    // The cabinet's buttons: A shoots, B pauses.
    if (manager && !isPause()) {
        if (manager->GetButtonDown(MinigameButtons::BUTTON_A)) shot();
        if (manager->GetButtonDown(MinigameButtons::BUTTON_B)) Pause();
    }
}

void BrickBreakerController::Pause() {
    GT_CLOG_DEBUG("pause game ver ion 2");
    status = MinigameStatus::PAUSED;
    if (auto* g = gamePlay.Get()) g->GamePause();
}

void BrickBreakerController::Continue() {
    if (auto* g = gamePlay.Get()) g->GameContinue();
    status = MinigameStatus::RUNNING;
}

// Reached from the end of Ballcanon::Volley; there it means the turn is over, not that the game is
// put on hold.
void BrickBreakerController::Suspend() {
    status = MinigameStatus::UNINITIALIZED;
    if (auto* g = gamePlay.Get()) g->EndOfTun();
}

void BrickBreakerController::QuitGame() {
    status = MinigameStatus::GAMEOVER;
    if (auto* g = gamePlay.Get()) g->GameExit();
    if (manager) manager->QuitMiniGame();
}

void BrickBreakerController::shot() {
    if (auto* c = ballcanon.Get()) c->shot();
}
