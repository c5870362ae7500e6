#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/minigames/gym/GameWorkoutData.h"
#include "game/minigames/gym/UIGymGameplayVisualController.h"
#include "game/minigames/gym/WorkoutGameBase.h"
#include "game/minigames/host/IMinigameApplication.h"

// The push-up race as the host sees it: starts the race, reports its result, and serves the
// result board's leave and rewarded-ad buttons.
class WorkoutGameManager : public engine::Component, public IMinigameApplication {
    GT_TYPE(WorkoutGameManager, engine::Component)
public:
    int ID = 0;
    int targetFrameRate = 30;
    engine::Ref<WorkoutGameBase> baseGame;
    engine::Ref<UIGymGameplayVisualController> visualController;
    std::shared_ptr<GameWorkoutData> data;
    engine::Event<MinigameResult> onGameResult;

    int Id() const override { return ID; }
    int frameRate() const override { return targetFrameRate; }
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

    void BaseGame_OnEndGame(int reps, int money, bool win);
    // The board's ad button: only a granted ad pays, closes the board and quits.
    void AdsEvent(std::function<void()> closeAction);
    bool AdPending() const { return adPending_; }

protected:
    void OnDestroy() override;

private:
    IMinigameManager* host_ = nullptr;
    bool failed_ = false;
    bool quitting_ = false;
    bool adPending_ = false;
};
