/*
 * Runs the plane shooter's cabinet: its state, its menus and its score. Pause, Continue, Restart,
 * Suspend and QuitGame set status, and RefreshMenu compares it with currentStatus to rebuild the
 * menu after a change. The engine's Update drives the menu through MenuStep, while the host's
 * GameUpdate moves the plane. Coins gather in currentCoin and reach the host through GameOverEvt.
 * Initialize must come first, since MenuStep does nothing without a manager.
 */
#include "game/minigames/plane_shooter/MinigameController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/minigames/plane_shooter/PlaneActors.h"
#include "game/minigames/plane_shooter/PlaneShooterGame.h"

GT_DEFINE_TYPE(MinigameController, "MinigameController") {
    t.Field("id", &MinigameController::id);
    t.Field("playerMove", &MinigameController::playerMove);
    t.Field("rateUpdate", &MinigameController::rateUpdate);
    t.Field("ratioAds", &MinigameController::ratioAds);
    t.Field("maxCoin", &MinigameController::maxCoin);
    t.Field("BtnQuit", &MinigameController::BtnQuit);
    t.Field("BtnContinue", &MinigameController::BtnContinue);
    t.Field("BtnRestart", &MinigameController::BtnRestart);
    t.Field("BtnQuitLose", &MinigameController::BtnQuitLose);
    t.Field("cointCount", &MinigameController::cointCount);
    t.Field("adsButton", &MinigameController::adsButton);
}

// Reports only the first problem found: the pools are asked about missing templates once both
// numbers are non-negative, and a template without a PoolManager passes.
bool MinigameController::CheckData() {
    std::string field;
    if (maxCoin < 0) field = "maxCoin";
    else if (ratioAds < 0) field = "ratioAds";
    else if (auto* pools = GetGameObject().GetComponentInChildren<PlaneShooter::PoolManager>(true))
        field = pools->MissingTemplate();
    if (field.empty()) return true;
    GT_CLOG_ERROR("plane shooter template '" << GetGameObject().GetName() << "': " << field
                                             << " is invalid; the cabinet does not start");
    return false;
}

void MinigameController::Initialize(IMinigameManager* host) {
    manager = host;
    if (!CheckData()) {
        status = MinigameStatus::UNINITIALIZED;
        if (manager) manager->QuitMiniGame();
        return;
    }
    BtnQuit.Init([this] { QuitGame(); });
    BtnContinue.Init([this] { Continue(); });
    BtnRestart.Init([this] { Restart(); });
    BtnQuitLose.Init([this] { QuitGame(); });
    // The mouse chooses a menu button as A does; the board's ad button asks for the ad.
    CabinetMenu::BindClicks(*this, {&BtnQuit, &BtnContinue, &BtnRestart, &BtnQuitLose});
    if (engine::Button* ads = adsButton.Get()) ads->onClick.AddListener(this, [this] { AdsGetMoneyEvt(); });
    currentPoint = currentCoin = 0;
    pause = false;
    status = MinigameStatus::RUNNING;
    if (PlaneShooter::PlayerMove* plane = playerMove.Get()) plane->Init();
    gameController = engine::Ref<PlaneShooter::GameController>(
        GetGameObject().GetComponentInChildren<PlaneShooter::GameController>(true));
    RefreshMenu();
}

void MinigameController::RefreshMenu() {
    // Rebuilding on every call would put the selection back on the first button and restart its
    // pulse each frame.
    if (status == currentStatus) return;
    currentStatus = status;
    switch (status) {
        case MinigameStatus::RUNNING:
            // An empty list stops the pulse and makes MenuStep ignore the stick and A during play.
            menu.Rebuild(*this, {});
            break;
        case MinigameStatus::GAMEOVER:
            menu.Rebuild(*this, {&BtnRestart, &BtnQuitLose});
            break;
        case MinigameStatus::PAUSED:
            menu.Rebuild(*this, {&BtnContinue, &BtnQuit});
            break;
        default:
            break;
    }
}

void MinigameController::Update() {
    MenuStep();
}

void MinigameController::MenuStep() {
    if (!manager) return;
    // Once paused, B does nothing more; only Continue clears the flag, so leaving the pause goes
    // through the menu.
    if ((status == MinigameStatus::RUNNING || status == MinigameStatus::PAUSED) && !pause &&
        manager->GetButtonDown(MinigameButtons::BUTTON_B))
        Pause();
    // In the frame where B pauses a run the menu is still empty, so A pressed in that same frame
    // chooses nothing; RefreshMenu fills the menu below.
    if (status != MinigameStatus::RUNNING && !menu.Empty()) {
        menu.Stick(*this, manager->JoystickInput().x);
        if (manager->GetButtonDown(MinigameButtons::BUTTON_A)) menu.Choose();
    }
    if (status == MinigameStatus::UNINITIALIZED) return;  // quit from the menu
    RefreshMenu();
}

void MinigameController::GameUpdate(float deltaTime) {
    if (PlaneShooter::PlayerMove* plane = playerMove.Get()) plane->CustomUpdate(deltaTime);
}

void MinigameController::Pause() {
    pause = true;
    status = MinigameStatus::PAUSED;
    if (PlaneShooter::GameController* g = gameController.Get()) g->PauseGame();
}

void MinigameController::Continue() {
    status = MinigameStatus::RUNNING;
    pause = false;
    if (PlaneShooter::GameController* g = gameController.Get()) g->ResumGame();
}

void MinigameController::Restart() {
    status = MinigameStatus::RUNNING;
    if (PlaneShooter::GameController* g = gameController.Get()) g->Restart();
    // The menu offers a restart only after a game over, where Suspend has already paid these
    // coins; zeroing them keeps the next run from paying them again.
    currentPoint = currentCoin = 0;
    if (PlaneShooter::CointCount* label = cointCount.Get()) label->UpdateCoin(0);
}

void MinigameController::Suspend() {
    status = MinigameStatus::GAMEOVER;
    // Paid before the controller check, so the coins count even when there is no controller to
    // show the end screen.
    if (manager) manager->GameOverEvt(currentCoin);
    PlaneShooter::GameController* g = gameController.Get();
    if (!g) return;
    g->GameOver(currentCoin, currentPoint);
    // The result is reported as a win whatever the score, and the casts cut fractions: 12.7 coins
    // are reported as 12.
    onGameResult.Raise(MinigameResult{true, static_cast<int>(currentCoin), static_cast<int>(currentPoint)});
}

void MinigameController::QuitGame() {
    GT_CLOG_DEBUG("Quitt");
    // A finished run was paid at its game over; a paused one is paid what it gathered.
    if (status != MinigameStatus::GAMEOVER && manager) manager->GameOverEvt(currentCoin);
    // Must follow the payment test above, which needs the old status. It also tells MenuStep to
    // stop when the quit came from a menu action.
    status = MinigameStatus::UNINITIALIZED;
    if (PlaneShooter::GameController* g = gameController.Get()) g->QuitGame();
    // Comes last because the host unloads the scene this game lives in.
    if (IMinigameManager* host = IMinigameManager::Instance()) host->QuitMiniGame();
}

void MinigameController::AddPoint(float value) {
    currentPoint += value;
}

void MinigameController::AddCoin(float value) {
    // With maxCoin 100, 95 plus 10 stays at 100, and a negative value cannot take the count below
    // 0. std::clamp needs a maximum of at least 0, which CheckData ensures at the start.
    currentCoin = std::clamp(currentCoin + value, 0.0f, static_cast<float>(maxCoin));
    if (PlaneShooter::CointCount* label = cointCount.Get()) label->UpdateCoin(currentCoin);
}

void MinigameController::AdsGetMoneyEvt() {
    if (!manager) return;
    // The ad may answer after the game is gone.
    manager->OnShowAdsRewarded([self = engine::Ref<MinigameController>(this)] {
        MinigameController* game = self.Get();
        if (!game) return;
        // After a game over this comes on top of what Suspend paid: 50 coins with ratioAds 2 pay
        // 50 and then 100. QuitGame adds nothing more in that state.
        if (game->manager) game->manager->GameOverEvt(game->currentCoin * static_cast<float>(game->ratioAds));
        game->QuitGame();
    });
}
