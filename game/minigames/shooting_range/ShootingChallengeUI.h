/*
 * Declares the range's screen component: references to the widgets of its four screens, and one
 * handler for each event of the range hub, taking the same parameters in the same order. Counts,
 * seconds and flags arrive through those handlers as plain values, so the screen needs no pointer
 * to the challenge itself. The result board has a routine of its own, which can wait across frames
 * and takes a completion callback.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine
class ButtonSection;
class ShootingLessonUI;
class ShootingStageUI;
class TextUI;

// The range's screens: the in-game panel, the stage announcement, the lesson screen's frame, the
// floating head-hit text and the result board, which also pays the reward. It is the one
// listener of ShootingChallengeUIEvent.
class ShootingChallengeUI : public engine::Component {
    GT_TYPE(ShootingChallengeUI, engine::Component)
public:
    static constexpr const char* kRangeRig = "ShootingRange";
    static constexpr float kCountUpTime = 2;

    std::vector<engine::Ref<engine::GameObject>> inputRigObjects;
    engine::Ref<engine::CanvasGroup> ingameCanvasGroup;
    engine::Ref<engine::GameObject> joystickButton;
    engine::Ref<engine::GameObject> shootButton;
    engine::Ref<TextUI> timesText, ammoText, stageText, targetText, headshotText;
    engine::Ref<TextUI> titleLabelText, finalScoreLabelText, hitCountLabelText, headshotCountLabelText,
        rewardLabelText;
    engine::Ref<TextUI> finalScoreText, hitCountText, headshotCountText, rewardText, leaveText;
    engine::Ref<ButtonSection> buttonSection;
    engine::Ref<engine::Image> line1, line2, line3, iconGold;
    engine::Ref<engine::GameObject> inGameScreen, lessonScreen, stageScreen, resultScreen;
    engine::Ref<ShootingLessonUI> lessonUIHandler;
    engine::Ref<ShootingStageUI> stageUIHandler;
    engine::Ref<engine::RectTransform> headshotFx;
    float targetMoveY = 20;
    float fxDuration = 0.5f;
    glm::vec3 startPost{0};
    engine::Ref<engine::GameObject> cameraView;
    std::string mainRig;
    float countDownToLeave = 0;

    // "{0:00}:{1:00}": whole minutes wrapped at 60, then whole seconds, both toward zero.
    static std::string TimeText(float seconds);

    void ShowIngame(bool isActive);
    void ShootingChallengeUIEvent_ScoreUpdate(int headshotCount, int hitCount, int totalTarget);
    void ShootingChallengeUIEvent_TimesUpdate(float seconds);
    void ShootingChallengeUIEvent_AmmoUpdate(int currentAmmo, int maxAmmo);
    void ShootingChallengeUIEvent_StageUpdate(int stage, float infoDuration, float countdownDuration,
                                              const std::string& instruction);
    // Hits come before head hits here, while ScoreUpdate takes head hits first. All are ints, so a
    // swap compiles: 10 hits with 3 of them to the head arrive as (3, 10, total) there, but as
    // (reward, 10, 3, total) here.
    void ShootingChallengeUIEvent_EnableResultScreen(bool isEnabled, int reward, int hitCount, int headshotCount,
                                                     int targetCount, bool ads);
    void ShootingChallengeUIEvent_EnableControl(bool isEnabled);
    void ShootingChallengeUIEvent_EnableInputRig(bool isEnabled);
    void ShootingChallengeUIEvent_EnableLesson(bool isEnabled);
    void ShootingChallengeUIEvent_EnableHeadshotFX();
    void InitializeUI();
    // The callback is taken by value so that the coroutine owns a copy; a reference could dangle
    // once the routine has suspended.
    engine::Routine ShowResultScreenIE(float targetValue, std::function<void()> completion);
    // Calls the handler directly and raises no event, so other listeners of the hub do not hear of
    // it.
    void EnableControl(bool isEnabled) { ShootingChallengeUIEvent_EnableControl(isEnabled); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The lists only view arrays that die with the calling expression, so they must be read before
    // this returns and not be kept for a later frame.
    void FadeIn(std::initializer_list<TextUI*> labels, std::initializer_list<engine::Image*> images);
};
