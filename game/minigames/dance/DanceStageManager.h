#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/minigames/dance/Conductor.h"
#include "game/minigames/dance/MainCharacterDancingController.h"
#include "game/minigames/host/IMinigameApplication.h"

class ButtonSection;
class MinigameManager;

// The dance game as the host sees it: starts the conductor, puts the dancer and its cameras on
// the floor, reports the song's result and serves the result board's leave and ad buttons.
class DanceStageManager : public engine::Component, public IMinigameApplication {
    GT_TYPE(DanceStageManager, engine::Component)
public:
    // The rewarded ad pays this many times the song's coins in all; the song already paid one.
    static constexpr int kAdMultiplier = 3;

    int frameUpdate = 30;
    int ID = 0;
    engine::Ref<Conductor> gameAUController;
    engine::TemplateRef backgroundDancing;
    engine::Ref<ButtonSection> buttonSection;
    engine::Ref<MainCharacterDancingController> currentBackground;
    engine::Ref<MinigameManager> root;
    engine::Event<MinigameResult> onGameResult;

    int Id() const override { return ID; }
    int frameRate() const override { return frameUpdate; }
    MinigameStatus Status() const override { return MinigameStatus::UNINITIALIZED; }
    void Initialize(IMinigameManager* manager) override;
    void Restart() override;
    void Pause() override {}
    void Continue() override {}
    void Suspend() override {}
    void GameUpdate(float deltaTime) override;
    void GameFixedUpdate(float) override {}
    void QuitGame() override;
    void Select() override {}
    bool OnPress() const override { return false; }
    bool isPause() const override { return false; }
    void AddPoint(float) override {}
    void AddCoin(float) override {}
    engine::Event<MinigameResult>& OnGameResultEvt() override { return onGameResult; }

    void EndGameCallback(bool flag);
    void GameResultEvtCallback(float score, int money);
    void AdsEvt(std::function<void()> callback);

protected:
    void OnDestroy() override;

private:
    void SpawnDancer();
    void DropDancer();
    bool quitting_ = false;
};
