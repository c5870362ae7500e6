#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/minigames/host/CabinetMenu.h"
#include "game/minigames/flappy_game/FlappyObjects.h"
#include "game/minigames/host/ButtonArcade.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/host/IMinigameManager.h"
#include "game/minigames/host/ScoreCount.h"

namespace FlappyGame {

// The flappy cabinet's root: start prompt, pause menu and game-over board on the cabinet's
// stick and buttons; ten coins a point, paid at game over; the best score kept on the device.
class MinigameController : public engine::Component, public IMinigameApplication {
    GT_TYPE(MinigameController, engine::Component)
public:
    static constexpr const char* high_score = "HIGHSCOREFLAPPYGAME";

    int id = 0;
    MinigameStatus status = MinigameStatus::UNINITIALIZED;
    MinigameStatus currentStatus = MinigameStatus::UNINITIALIZED;
    IMinigameManager* manager = nullptr;
    engine::Ref<PlayerScripts> playerScripts;
    engine::Ref<GameController> gameController;
    engine::Ref<ObjectManager> objectManager;
    bool pause = false;
    float currentPoint = 0, currentCoin = 0;
    int rateUpdate = 50;
    int ratioAds = 0;
    int maxCoin = 0;
    glm::vec2 gravity{0, -9.81f};
    ButtonArcade BtnQuit, BtnRestart, BtnTabtoPlay, BtnQuitPause, BtnContinue;
    engine::Ref<ScoreCount> scoreCount;
    engine::Ref<engine::Button> adsButton;
    std::vector<ObjectMove*> objectMoves;
    CabinetMenu menu;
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
    void GameFixedUpdate(float fixedDeltaTime) override;
    void QuitGame() override;
    void Select() override { menu.Choose(); }
    bool OnPress() const override { return menu.onPress; }
    bool isPause() const override { return pause; }
    void AddPoint(float value) override;
    void AddCoin(float) override {}
    engine::Event<MinigameResult>& OnGameResultEvt() override { return onGameResult; }

    void StartPlay();
    void AdsGetMoneyEvt();
    // The stored record; a value that is not a finite number of at least 0 reads as 0.
    static float ReadHighScore();

private:
    bool CheckData();
    void RefreshMenu();
};

}  // namespace FlappyGame
