/*
 * Shows the shooting range's in-game display, lesson screen and result screen, driven by the
 * static events of ShootingChallengeUIEvent. Awake subscribes one method per event and OnDestroy
 * removes the same set, so the two lists must change together. A stage event shows the intro and
 * then the in-game screen; the result event pays the reward, plays a timed reveal and then opens
 * the button board. The board's leave and ad events go back to ShootingChallengeHandler, which
 * closes the range with events of its own.
 */
#include "game/minigames/shooting_range/ShootingChallengeUI.h"

#include <cmath>
#include <cstdio>

#include "engine/cinema/BlendDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTargets.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/CameraManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/minigames/shooting_range/ShootingChallengeHandler.h"
#include "game/minigames/shooting_range/ShootingChallengeUIEvent.h"
#include "game/minigames/shooting_range/ShootingLessonUI.h"
#include "game/minigames/shooting_range/ShootingStageUI.h"
#include "game/minigames/shooting_range/TextUI.h"
#include "game/ui/ButtonSection.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(ShootingChallengeUI, "ShootingChallengeUI") {
    using U = ShootingChallengeUI;
    t.Field("inputRigObjects", &U::inputRigObjects)
        .Field("ingameCanvasGroup", &U::ingameCanvasGroup)
        .Field("joystickButton", &U::joystickButton)
        .Field("shootButton", &U::shootButton)
        .Field("timesText", &U::timesText)
        .Field("ammoText", &U::ammoText)
        .Field("stageText", &U::stageText)
        .Field("targetText", &U::targetText)
        .Field("headshotText", &U::headshotText)
        .Field("titleLabelText", &U::titleLabelText)
        .Field("finalScoreLabelText", &U::finalScoreLabelText)
        .Field("hitCountLabelText", &U::hitCountLabelText)
        .Field("headshotCountLabelText", &U::headshotCountLabelText)
        .Field("rewardLabelText", &U::rewardLabelText)
        .Field("finalScoreText", &U::finalScoreText)
        .Field("hitCountText", &U::hitCountText)
        .Field("headshotCountText", &U::headshotCountText)
        .Field("rewardText", &U::rewardText)
        .Field("leaveText", &U::leaveText)
        .Field("buttonSection", &U::buttonSection)
        .Field("line1", &U::line1)
        .Field("line2", &U::line2)
        .Field("line3", &U::line3)
        .Field("iconGold", &U::iconGold)
        .Field("inGameScreen", &U::inGameScreen)
        .Field("lessonScreen", &U::lessonScreen)
        .Field("stageScreen", &U::stageScreen)
        .Field("resultScreen", &U::resultScreen)
        .Field("lessonUIHandler", &U::lessonUIHandler)
        .Field("stageUIHandler", &U::stageUIHandler)
        .Field("headshotFx", &U::headshotFx)
        .Field("targetMoveY", &U::targetMoveY)
        .Field("fxDuration", &U::fxDuration)
        .Field("cameraView", &U::cameraView);
}

namespace {
using Hub = ShootingChallengeUIEvent;

void Show(engine::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}
void Label(TextUI* label, const std::string& text) {
    if (label) label->UpdateText(text);
}
// Tags the tween with the graphic so that a later Kill on that graphic finds it. The graphic must
// not be null.
engine::Tween AlphaTo(engine::Graphic* g, float to, float seconds) {
    return engine::Tween::To([g] { return g->GetAlpha(); }, [g](float a) { g->SetAlpha(a); }, to, seconds).SetTarget(g);
}
std::string Pair(int a, int b) {
    return std::to_string(a) + "/" + std::to_string(b);
}
}  // namespace

// Formats minutes and seconds by cutting off fractions: 125.7 gives 02:05. Minutes wrap at 60, so
// 3725 seconds also gives 02:05.
std::string ShootingChallengeUI::TimeText(float seconds) {
    const int minutes = static_cast<int>(seconds / 60) % 60;
    const int rest = static_cast<int>(std::fmod(seconds, 60.0f));
    char buf[16];
    // A value just below zero shows as 00:00, not -0.
    std::snprintf(buf, sizeof buf, "%02d:%02d", std::max(minutes, 0), std::max(rest, 0));
    return buf;
}

void ShootingChallengeUI::Awake() {
    Hub::OnShowIngameEvt.Add(this, &ShootingChallengeUI::ShowIngame);
    Hub::HitUpdate.Add(this, &ShootingChallengeUI::ShootingChallengeUIEvent_ScoreUpdate);
    Hub::TimesUpdate.Add(this, &ShootingChallengeUI::ShootingChallengeUIEvent_TimesUpdate);
    Hub::AmmoUpdate.Add(this, &ShootingChallengeUI::ShootingChallengeUIEvent_AmmoUpdate);
    Hub::StageUpdate.Add(this, &ShootingChallengeUI::ShootingChallengeUIEvent_StageUpdate);
    Hub::EnableResultScreen.Add(this, &ShootingChallengeUI::ShootingChallengeUIEvent_EnableResultScreen);
    Hub::EnableControl.Add(this, &ShootingChallengeUI::ShootingChallengeUIEvent_EnableControl);
    Hub::EnableInputRig.Add(this, &ShootingChallengeUI::ShootingChallengeUIEvent_EnableInputRig);
    Hub::EnableLesson.Add(this, &ShootingChallengeUI::ShootingChallengeUIEvent_EnableLesson);
    Hub::EnableHeadshotFX.Add(this, &ShootingChallengeUI::ShootingChallengeUIEvent_EnableHeadshotFX);
    InitializeUI();
    engine::TouchControls::DefineRig(kRangeRig, {"Mouse X", "Mouse Y"}, {});
    // The board's callbacks look the handler up when they fire instead of holding a pointer to it,
    // so they do nothing if there is none by then.
    if (ButtonSection* board = buttonSection.Get()) {
        board->OnLeaveEvt.Add([] {
            if (ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance()) handler->CloseGame(0);
        });
        board->OnAdsEvt.Add([](ButtonSection::Callback followUp) {
            // The board hides its win section only once the ad's reward is granted.
            if (ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance())
                handler->CloseGameWithAds(std::move(followUp));
        });
    }
    // The resting position is taken once, before an effect has moved the label; each headshot
    // restarts from it.
    if (engine::RectTransform* fx = headshotFx.Get())
        startPost = glm::vec3(fx->GetAnchoredPosition().x, fx->GetAnchoredPosition().y, 0);
}

// The events are static and outlive this component, so a subscription left behind would call into
// a destroyed object. A cursor lock is released too, or it would carry on after the range.
void ShootingChallengeUI::OnDestroy() {
    Hub::OnShowIngameEvt.RemoveAll(this);
    Hub::HitUpdate.RemoveAll(this);
    Hub::TimesUpdate.RemoveAll(this);
    Hub::AmmoUpdate.RemoveAll(this);
    Hub::StageUpdate.RemoveAll(this);
    Hub::EnableResultScreen.RemoveAll(this);
    Hub::EnableControl.RemoveAll(this);
    Hub::EnableInputRig.RemoveAll(this);
    Hub::EnableLesson.RemoveAll(this);
    Hub::EnableHeadshotFX.RemoveAll(this);
    if (engine::Input::CursorLocked()) engine::Input::SetCursorLocked(false);
}

void ShootingChallengeUI::InitializeUI() {
    Show(resultScreen.Get(), false);
    if (ButtonSection* board = buttonSection.Get()) Show(&board->GetGameObject(), false);
    Show(shootButton.Get(), false);
    Show(joystickButton.Get(), false);
}

// Fades the in-game display in over half a second, or holds it and then fades it out. The hide
// path needs 1 + 0.5 = 1.5 seconds, which fits in the 2 seconds the stage coroutine waits before
// showing the display again.
void ShootingChallengeUI::ShowIngame(bool isActive) {
    engine::CanvasGroup* group = ingameCanvasGroup.Get();
    if (!group) return;
    // Ends a fade still under way, which would otherwise write the same alpha as the new one.
    engine::Tweens::Kill(group);
    auto fade = [group](float to, float seconds) {
        return engine::Tween::To([group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); },
                                 to, seconds)
            .SetTarget(group);
    };
    if (isActive) {
        group->SetAlpha(0);
        fade(1, 0.5f);
        return;
    }
    group->SetAlpha(1);
    engine::Ref<engine::CanvasGroup> ref(group);
    // Going from 1 to 1 changes nothing visible; this tween serves as the one-second hold. The
    // group is checked again afterwards because it may be destroyed during the hold.
    fade(1, 1).OnComplete([ref, fade] {
        if (ref) fade(0, 0.5f);
    });
}

// The handler passes its per-stage count as hitCount, so the pair restarts with each stage, for
// example at 0/4, while headshots run on through the challenge.
void ShootingChallengeUI::ShootingChallengeUIEvent_ScoreUpdate(int headshotCount, int hitCount, int totalTarget) {
    Label(headshotText.Get(), std::to_string(headshotCount));
    Label(targetText.Get(), Pair(hitCount, totalTarget));
}

void ShootingChallengeUI::ShootingChallengeUIEvent_TimesUpdate(float seconds) {
    Label(timesText.Get(), TimeText(seconds));
}

void ShootingChallengeUI::ShootingChallengeUIEvent_AmmoUpdate(int currentAmmo, int maxAmmo) {
    Label(ammoText.Get(), Pair(currentAmmo, maxAmmo));
}

// Covers play with the stage intro. The intro's completion callback brings back the in-game screen
// and the controls, which keeps them hidden during the countdown.
void ShootingChallengeUI::ShootingChallengeUIEvent_StageUpdate(int stage, float infoDuration, float countdownDuration,
                                                               const std::string& instruction) {
    Show(inGameScreen.Get(), false);
    Label(stageText.Get(), std::to_string(stage));
    Show(shootButton.Get(), false);
    Show(joystickButton.Get(), false);
    Show(stageScreen.Get(), true);
    ShootingStageUI* stageUI = stageUIHandler.Get();
    if (!stageUI) return;
    engine::Ref<ShootingChallengeUI> self(this);
    stageUI->InitStageUI(stage, infoDuration, countdownDuration, instruction, [self] {
        if (!self) return;
        Show(self->stageScreen.Get(), false);
        Show(self->inGameScreen.Get(), true);
        Show(self->shootButton.Get(), true);
        Show(self->joystickButton.Get(), true);
    });
}

// Opens or closes the result screen. Opening starts the reveal, whose completion shows the board,
// so the buttons stay hidden until the reward has been counted up. Closing also stops the leave
// countdown.
void ShootingChallengeUI::ShootingChallengeUIEvent_EnableResultScreen(bool isEnabled, int reward, int hitCount,
                                                                      int headshotCount, int targetCount, bool ads) {
    ButtonSection* board = buttonSection.Get();
    if (board) Show(&board->GetGameObject(), false);
    // Cancels a reveal still running, so its completion cannot open the board after the screen has
    // been closed.
    StopAllRoutines();
    engine::Ref<ShootingChallengeUI> self(this);
    engine::Ref<ButtonSection> boardRef(board);
    auto completion = [self, boardRef, isEnabled, hitCount, reward, ads] {
        ShootingChallengeUI* ui = self.Get();
        if (!ui || !isEnabled) return;
        ui->countDownToLeave = 5;
        ButtonSection* b = boardRef.Get();
        if (!b) return;
        // Without a hit the board opens with no amounts and no ad. Otherwise it gets the plain and
        // the tripled reward, such as 40 and 120: the 40 are already paid and a granted ad adds
        // 80.
        if (hitCount <= 0)
            b->ShowTableSection(false, 0, 0, false);
        else
            b->ShowTableSection(true, static_cast<float>(reward), 3.0f * static_cast<float>(reward), ads);
    };
    if (isEnabled) StartRoutine(ShowResultScreenIE(static_cast<float>(reward), completion));
    Label(finalScoreText.Get(), std::to_string(reward));
    Label(hitCountText.Get(), Pair(hitCount, targetCount));
    Label(headshotCountText.Get(), std::to_string(headshotCount));
    // The challenge's payment; the closing raise carries 0.
    if (reward != 0)
        if (ProgressManager* progress = ProgressManager::Instance())
            progress->UpdateCurrency("COIN_TYPE", static_cast<float>(reward));
    // The payment above does not wait for the animation. The label starts at 0 and
    // ShowResultScreenIE counts it up.
    Label(rewardText.Get(), "0");
    Show(inGameScreen.Get(), false);
    Show(resultScreen.Get(), isEnabled);
    if (!isEnabled) countDownToLeave = 0;
}

// Null labels, labels without a text and null images are skipped, so a scene may leave these
// fields unset.
void ShootingChallengeUI::FadeIn(std::initializer_list<TextUI*> labels, std::initializer_list<engine::Image*> images) {
    for (TextUI* label : labels) {
        engine::Text* text = label ? label->Text() : nullptr;
        if (text) AlphaTo(text, 1, 1);
    }
    for (engine::Image* image : images)
        if (image) AlphaTo(image, 1, 1);
}

// Reveals the result in steps one second apart, then counts the reward up. With a reward of 0 the
// loop is skipped and completion runs right after the five one-second waits.
engine::Routine ShootingChallengeUI::ShowResultScreenIE(float targetValue, std::function<void()> completion) {
    for (TextUI* label : {titleLabelText.Get(), finalScoreLabelText.Get(), hitCountLabelText.Get(),
                          headshotCountLabelText.Get(), rewardLabelText.Get(), leaveText.Get(), finalScoreText.Get(),
                          hitCountText.Get(), headshotCountText.Get(), rewardText.Get()})
        if (label) label->SetAlpha(0);
    for (engine::Image* image : {line1.Get(), line2.Get(), line3.Get(), iconGold.Get()})
        if (image) image->SetAlpha(0);
    co_await engine::WaitForSeconds(1);
    FadeIn({titleLabelText.Get()}, {});
    co_await engine::WaitForSeconds(1);
    FadeIn({hitCountLabelText.Get(), hitCountText.Get()}, {line1.Get()});
    co_await engine::WaitForSeconds(1);
    FadeIn({headshotCountLabelText.Get(), headshotCountText.Get()}, {line2.Get()});
    co_await engine::WaitForSeconds(1);
    FadeIn({rewardLabelText.Get(), rewardText.Get()}, {iconGold.Get()});
    co_await engine::WaitForSeconds(1);
    float elapsed = 0, shown = 0;
    while (targetValue > shown) {
        elapsed += engine::Time::DeltaTime();
        // Progress runs from 0 to 1 over kCountUpTime and trunc keeps whole coins: a reward of 40
        // shows 10 at t = 0.25. At t = 1 shown equals the target, because the target is a whole
        // number, and that ends the loop.
        const float t = std::clamp(elapsed / kCountUpTime, 0.0f, 1.0f);
        shown = std::trunc(targetValue * t);
        Label(rewardText.Get(), std::to_string(static_cast<int>(shown)));
        // Leaves the final amount on screen for two seconds before the board appears.
        if (t >= 1) {
            elapsed = 0;
            co_await engine::WaitForSeconds(2);
        }
        co_await engine::WaitForFrame();
    }
    if (completion) completion();
}

void ShootingChallengeUI::Update() {
    if (countDownToLeave <= 0) return;
    countDownToLeave -= engine::Time::DeltaTime();
    Label(leaveText.Get(), "Leaving in " + std::to_string(static_cast<int>(countDownToLeave)) + " seconds");
}

void ShootingChallengeUI::ShootingChallengeUIEvent_EnableControl(bool isEnabled) {
    Show(shootButton.Get(), isEnabled);
    Show(joystickButton.Get(), isEnabled);
    // The mouse aims while the stage is live.
    engine::Input::SetCursorLocked(isEnabled);
}

// The active rig is saved before the switch, because disabling has to return to it. Enable and
// disable must therefore alternate: a second enable in a row would save the range's own rig.
void ShootingChallengeUI::ShootingChallengeUIEvent_EnableInputRig(bool isEnabled) {
    if (isEnabled) {
        mainRig = engine::TouchControls::ActiveRig();
        engine::TouchControls::SwitchRig(kRangeRig);
    } else {
        engine::TouchControls::SwitchRig(mainRig);
        if (engine::Input::CursorLocked()) engine::Input::SetCursorLocked(false);
    }
    for (const auto& obj : inputRigObjects) Show(obj.Get(), isEnabled);
}

// Swaps the city HUD for the lesson screen and back. Opening hands the handler's lesson library to
// the lesson UI, which needs both objects to exist; without either, the screen is shown but its
// lessons are not set.
void ShootingChallengeUI::ShootingChallengeUIEvent_EnableLesson(bool isEnabled) {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (!isEnabled) {
        Show(lessonScreen.Get(), false);
        Show(cameraView.Get(), false);
        if (hud) hud->EnableGameplayUI(true);
        return;
    }
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SetBlendMode(engine::BlendDefinition(engine::BlendStyle::HardIn, 0.8f));
    if (hud) hud->EnableGameplayUI(false);
    Show(lessonScreen.Get(), true);
    Show(cameraView.Get(), true);
    ShootingChallengeHandler* handler = ShootingChallengeHandler::Instance();
    if (ShootingLessonUI* lessons = lessonUIHandler.Get(); lessons && handler)
        lessons->InitShowLesson(handler->lessonLibrary, nullptr);
}

// Restarts the rising, fading headshot label. Position and alpha are reset each time, so a second
// headshot during the first effect begins afresh.
void ShootingChallengeUI::ShootingChallengeUIEvent_EnableHeadshotFX() {
    engine::RectTransform* fx = headshotFx.Get();
    if (!fx) return;
    engine::Tweens::Kill(fx);
    fx->SetAnchoredPosition(glm::vec2(startPost.x, startPost.y));
    fx->GetGameObject().SetActive(true);
    // Alpha and position are separate tweens with separate targets, so each needs its own Kill.
    if (auto* text = fx->GetGameObject().GetComponent<engine::Text>()) {
        engine::Tweens::Kill(text);
        text->SetAlpha(1);
        AlphaTo(text, 0, fxDuration);
    }
    engine::Ref<engine::RectTransform> ref(fx);
    // Measured from the reset position: with startPost at y 100 and a targetMoveY of 50 the label
    // rises to 150, however often the effect is restarted.
    const float endY = fx->GetAnchoredPosition().y + targetMoveY;
    engine::Tween::To([fx] { return fx->GetAnchoredPosition().y; },
                      [fx](float y) { fx->SetAnchoredPosition(glm::vec2(fx->GetAnchoredPosition().x, y)); }, endY,
                      fxDuration)
        .SetTarget(fx)
        .OnComplete([ref] {
        if (ref) ref->GetGameObject().SetActive(false);
    });
}
