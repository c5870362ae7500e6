/*
 * Judges each finished volley and shows the matching panels, using the engine's time scale to hold
 * the game still. EndOfTun, reached through the controller's Suspend, ends in a win, a loss or
 * another turn. The win, loss and pause panels set the time scale to 0; GameReload and GameExit
 * put it back to 1, as GameContinue does after a pause. A new way out of a panel must do the same,
 * or time stays stopped.
 */
#include "game/minigames/brick_breaker/GamePlay.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/minigames/brick_breaker/AudioManager.h"
#include "game/minigames/brick_breaker/Box.h"
#include "game/minigames/brick_breaker/BoxSpawner.h"
#include "game/minigames/brick_breaker/BrickBreakerController.h"

GT_DEFINE_TYPE(BrickBracker::GamePlay, "BrickBreakerGamePlay") {
    t.Field("coreGame", &BrickBracker::GamePlay::coreGame);
    t.Field("Reload", &BrickBracker::GamePlay::Reload);
    t.Field("exit", &BrickBracker::GamePlay::exit);
    t.Field("win", &BrickBracker::GamePlay::win);
    t.Field("over", &BrickBracker::GamePlay::over);
    t.Field("ctn", &BrickBracker::GamePlay::ctn);
    t.Field("Opacity", &BrickBracker::GamePlay::Opacity);
    t.Field("TextPause", &BrickBracker::GamePlay::TextPause);
    t.Field("pause", &BrickBracker::GamePlay::pause);
}

namespace BrickBracker {
namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.Get()) go->SetActive(on);
}

void Sfx(const char* name) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySfx(name);
}

}  // namespace

void GamePlay::Init() {
    spawner = engine::World::Get().FindObjectOfType<BoxSpawner>();
}

void GamePlay::Click() {
    Sfx("click");
}

void GamePlay::EndOfTun() {
    BoxSpawner* boxes = spawner.Get();
    if (!boxes) return;
    boxes->PointNumber();
    // Checked before the shots, so clearing the last box with the last shot wins. Dead boxes are
    // only switched off, so this relies on the search passing over inactive objects.
    if (!engine::World::Get().FindObjectOfType<Box>()) {
        GameWin();
    } else if (boxes->index <= 0) {
        GameOver();
    } else {
        boxes->MoveBoxDown();
    }
}

void GamePlay::GameWin() {
    Sfx("GameWin");
    Show(pause, false);
    Show(Opacity, true);
    Show(Reload, true);
    Show(exit, true);
    Show(win, true);
    engine::Time::SetTimeScale(0);
}

void GamePlay::GameOver() {
    Sfx("GameOver");
    Show(pause, false);
    Show(Opacity, true);
    Show(Reload, true);
    Show(exit, true);
    Show(over, true);
    engine::Time::SetTimeScale(0);
}

void GamePlay::GamePause() {
    if (isPaused) return;
    Click();
    engine::Time::SetTimeScale(0);
    Show(TextPause, true);
    Show(pause, false);
    Show(Opacity, true);
    Show(ctn, true);
    Show(Reload, true);
    Show(exit, true);
    isPaused = true;
}

void GamePlay::Unpause() {
    engine::Time::SetTimeScale(1);
    Show(TextPause, false);
    Show(pause, true);
    Show(Opacity, false);
    Show(ctn, false);
    Show(Reload, false);
    Show(exit, false);
    isPaused = false;
}

void GamePlay::GameContinue() {
    // The win and loss panels leave isPaused as it was, normally false, so continuing does not
    // restart time behind them.
    if (!isPaused) return;
    Click();
    Unpause();
}

void GamePlay::GameReload() {
    Click();
    if (over && over->ActiveSelf()) {
        Show(over, false);
    } else if (win && win->ActiveSelf()) {
        Show(win, false);
    }
    Unpause();
}

void GamePlay::GameExit() {
    // The scale belongs to the engine, not to this game, so it is restored before the game's root
    // object is destroyed.
    engine::Time::SetTimeScale(1);
    Click();
    if (BrickBreakerController* core = coreGame.Get()) engine::World::Destroy(&core->GetGameObject());
}

}  // namespace BrickBracker
