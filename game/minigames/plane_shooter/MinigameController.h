#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/minigames/host/ButtonArcade.h"
#include "game/minigames/host/CabinetMenu.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/host/IMinigameManager.h"

namespace PlaneShooter {
class CointCount;
class GameController;
class PlayerMove;
}  // namespace PlaneShooter

// The plane shooter cabinet's root: keeps the run's score and coins, runs the pause menu and
// the game-over board on the cabinet's stick and buttons, and pays the coins through the host.
class MinigameController : public engine::Component, public IMinigameApplication {
    GT_TYPE(MinigameController, engine::Component)
public:
    int id = 0;
    MinigameStatus status = MinigameStatus::UNINITIALIZED;
    MinigameStatus currentStatus = MinigameStatus::UNINITIALIZED;
    IMinigameManager* manager = nullptr;
    engine::Ref<PlaneShooter::PlayerMove> playerMove;
    engine::Ref<PlaneShooter::GameController> gameController;
    bool pause = false;
    float currentPoint = 0, currentCoin = 0;
    int rateUpdate = 50;
    int ratioAds = 0;
    int maxCoin = 0;
    ButtonArcade BtnQuit, BtnContinue, BtnRestart, BtnQuitLose;
    engine::Ref<PlaneShooter::CointCount> cointCount;
    engine::Ref<engine::Button> adsButton;
    CabinetMenu menu;  // buttonEnables, indexSelect and the stick latch
    engine::Event<MinigameResult> onGameResult;

    int Id() const override { return id; }
    int frameRate() const override { return rateUpdate; }
    MinigameStatus Status() const override { return status; }
    void Initialize(IMinigameManager* host) override;
    void Restart() override;
    void Pause() override;
    void Continue() override;
    void Suspend() override;
    void GameUpdate(float deltaTime) override;
    void GameFixedUpdate(float) override {}
    void QuitGame() override;
    void Select() override { menu.Choose(); }
    bool OnPress() const override { return menu.onPress; }
    bool isPause() const override { return pause; }
    void AddPoint(float value) override;
    void AddCoin(float value) override;
    engine::Event<MinigameResult>& OnGameResultEvt() override { return onGameResult; }

    void AdsGetMoneyEvt();
    // The menu step: B pauses, the stick moves the selection, A chooses.
    void MenuStep();

protected:
    void Update() override;

private:
    bool CheckData();
    void RefreshMenu();
};
