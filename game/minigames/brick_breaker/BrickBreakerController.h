#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/minigames/brick_breaker/Ballcanon.h"
#include "game/minigames/brick_breaker/BoxSpawner.h"
#include "game/minigames/brick_breaker/GamePlay.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/host/IMinigameManager.h"

// The brick breaker's root: four shots of ten balls to clear a row of numbered boxes. It pays
// nothing and reports no result.
class BrickBreakerController : public engine::Component, public IMinigameApplication {
    GT_TYPE(BrickBreakerController, engine::Component)
public:
    // The rate the host steps the 2D world at: the arcade cabinets' games run at 60.
    static constexpr int kFrameRate = 60;

    int id = 0;
    MinigameStatus status = MinigameStatus::UNINITIALIZED;
    IMinigameManager* manager = nullptr;
    engine::Ref<BrickBracker::BoxSpawner> spawner;
    engine::Ref<BrickBracker::Ballcanon> ballcanon;
    engine::Ref<BrickBracker::GamePlay> gamePlay;
    engine::Ref<engine::Button> Reload;
    engine::Ref<engine::Button> Exit;
    engine::Ref<engine::Button> gamePause;
    engine::Ref<engine::Button> ctn;
    engine::Ref<engine::Button> btnShot;
    engine::Event<MinigameResult> onGameResult;

    int Id() const override { return id; }
    int frameRate() const override { return kFrameRate; }
    MinigameStatus Status() const override { return status; }
    void Initialize(IMinigameManager* host) override;
    void Restart() override;
    void Pause() override;
    void Continue() override;
    void Suspend() override;
    void GameUpdate(float deltaTime) override;
    // The balls move in the frame step; the 2D world the host steps is all a fixed step needs.
    void GameFixedUpdate(float) override {}
    void QuitGame() override;
    void Select() override {}
    bool OnPress() const override { return false; }
    bool isPause() const override { return gamePlay && gamePlay->isPaused; }
    void AddPoint(float) override {}
    void AddCoin(float) override {}
    engine::Event<MinigameResult>& OnGameResultEvt() override { return onGameResult; }
    void shot();
};
