#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/minigames/host/IMinigameApplication.h"
#include "game/minigames/shooting_range/ShootingLessonLibrary.h"

class AudioPoolObj;
namespace ShootingChallenge {
class Character;
}

// One challenge of the city's shooting range, from the first stage to the reward and back to
// the street. It registers with the mini-game host when created instead of being launched.
class ShootingChallengeHandler : public engine::Component, public IMinigameApplication {
    GT_TYPE(ShootingChallengeHandler, engine::Component)
public:
    static constexpr float StageInfoDuration = 2.0f;
    // After the last stage, before the fade to the result.
    static constexpr float kEndDelay = 1.5f;

    static ShootingChallengeHandler* Instance();

    engine::Ref<ShootingChallenge::Character> character;
    engine::Ref<engine::Transform> aimPoint;
    std::shared_ptr<ShootingLessonLibrary> lessonLibrary;
    engine::Ref<engine::GameObject> cameraView;
    engine::Ref<engine::GameObject> characterObj;
    engine::Ref<engine::GameObject> resultGame;
    std::string hitKey;
    std::string headshotKey;
    int id = 0;

    int currentStage = 0;
    float gameTime = 0;
    int destroyedCount = 0;
    int hitCount = 0;
    int headshotCount = 0;
    bool gameIsStarting = false;
    std::shared_ptr<ShootingLessonData> currentLessonData;
    std::shared_ptr<::WeaponWholeData> weaponWholeData;
    std::vector<engine::Ref<engine::GameObject>> currentTargets;
    bool IsInitialized = false;
    MinigameStatus status = MinigameStatus::UNINITIALIZED;
    float currentEndGame = 0;

    ShootingLessonLibrary* LessonLibrary() const { return lessonLibrary.get(); }
    ShootingChallenge::Character* Character() const { return character.Get(); }
    ::WeaponWholeData* WeaponWholeData() const { return weaponWholeData.get(); }
    ShootingLessonData* CurrentLessonData() const { return currentLessonData.get(); }
    // Whether a lesson survived the load checks; without one the range stays closed.
    bool HasUsableLesson() const;
    // Registered with a host at creation: without one there is no ad offer.
    bool HasHost() const { return registered_; }
    AudioPoolObj* Audio() const;

    void SetLessonData(std::shared_ptr<ShootingLessonData> lesson, std::shared_ptr<::WeaponWholeData> weapon);
    void InitGame(bool isEnabled);
    void InitStats();
    void UpdateStage();
    void DestroyAllTargets();
    void InitStage();
    void CloseGame(float duration);
    // The double reward: granted, 2 x reward more is paid, onGranted runs and the range closes.
    // Not granted, nothing happens and the result board stays as it is.
    void CloseGameWithAds(std::function<void()> onGranted = nullptr);
    void WeaponControl_OnHit(engine::GameObject* hit);
    // The reward of the challenge so far, by the lesson's rule.
    int CurrentReward() const;

    int Id() const override { return id; }
    int frameRate() const override { return 20; }
    MinigameStatus Status() const override { return status; }
    void Initialize(IMinigameManager*) override {}
    void Restart() override {}
    void Pause() override {}
    void Continue() override {}
    void Suspend() override {}
    void GameUpdate(float) override {}
    void GameFixedUpdate(float) override {}
    void QuitGame() override;
    void Select() override {}
    bool OnPress() const override { return false; }
    bool isPause() const override { return false; }
    void AddPoint(float) override {}
    void AddCoin(float) override {}
    engine::Event<MinigameResult>& OnGameResultEvt() override { return onGameResult_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine SpawnWithRandomIntervalIE();
    engine::Routine CloseGameIE(float duration);
    engine::GameObject* SpawnTarget(const ShootingTargetData& stage, const glm::vec3& post);
    const ShootingTargetData* Stage(int index) const;
    int StageTargetCount() const;
    void ResultStep();
    void ClosingStep();
    void PlayHitSound(const std::string& key);
    static void SetLocalCharacterShown(bool shown);
    static void FadeThen(std::function<void()> step);

    engine::Event<MinigameResult> onGameResult_;
    engine::RoutineHandle stageRoutine_;
    engine::Ref<AudioPoolObj> audio_;
    bool registered_ = false;
    bool subscribed_ = false;
};
