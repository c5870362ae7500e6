/*
 * Shows the conductor's events on the screen and sends the player's presses back to it. Start
 * looks up the animators, subscribes to the events and clears the labels; buttons and keys then
 * meet in Press, and the conductor answers through the callbacks here. At a song's end the panels
 * are swapped, and a routine counts the score up before it opens the result board with the coins
 * and the ad offer.
 */
#include "game/minigames/dance/UIController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/ButtonSection.h"

GT_DEFINE_TYPE(UIController, "UIController") {
    t.Field("gameController", &UIController::gameController);
    t.Field("statusText", &UIController::statusText);
    t.Field("scoreInGameText", &UIController::scoreInGameText);
    t.Field("reactionText", &UIController::reactionText);
    t.Field("scoreEndGameText", &UIController::scoreEndGameText);
    t.Field("effectRHit", &UIController::effectRHit);
    t.Field("effectLHit", &UIController::effectLHit);
    t.Field("bannerStart", &UIController::bannerStart);
    t.Field("gameOverPanel", &UIController::gameOverPanel);
    t.Field("mainPanel", &UIController::mainPanel);
    t.Field("reactionPanel", &UIController::reactionPanel);
    t.Field("scoreAndRewardPanelEndGame", &UIController::scoreAndRewardPanelEndGame);
    t.Field("buttonsPanelEndGame", &UIController::buttonsPanelEndGame);
    t.Field("effectShowTextController", &UIController::effectShowTextController);
    t.Field("buttonSection", &UIController::buttonSection);
    t.Field("leftButton", &UIController::leftButton);
    t.Field("rightButton", &UIController::rightButton);
    t.Field("lerpDuration", &UIController::lerpDuration);
}

namespace {

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get()) t->SetText(std::move(text));
}

// Acts only on a real change, so a repeated call does not switch the object again.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.Get(); go && go->ActiveSelf() != on) go->SetActive(on);
}

// A missing object counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& obj) {
    return obj && obj->ActiveSelf();
}

}  // namespace

// Animators are looked up once and may stay empty, in which case Flash takes its other path. The
// closing RestartCallback puts the labels into their starting state before any event arrives.
void UIController::Start() {
    auto animatorOf = [](const engine::Ref<engine::GameObject>& obj) {
        return engine::Ref<engine::Animator>(obj ? obj->GetComponent<engine::Animator>() : nullptr);
    };
    animatorLeft = animatorOf(effectLHit);
    animatorRight = animatorOf(effectRHit);
    if (engine::Text* t = reactionText.Get())
        animatorReactionText = t->GetGameObject().GetComponent<engine::Animator>();
    if (Conductor* c = gameController.Get()) {
        c->OnEndGame.Add(this, &UIController::ShowGameOver);
        c->OnEndGame.Add(this, &UIController::RestartCallback);
        c->OnHitMusicNote.Add(this, &UIController::HitNoteCallback);
        c->OnMissMusicNote.Add(this, &UIController::MissMusicNote);
        c->OnSetBannerStart.Add(this, &UIController::SetBannerStart);
        c->OnSetHitEffect.Add(this, &UIController::SetHitEffect);
        c->OnCountdownStart.Add(this, &UIController::SetStatusText);
        c->OnShowRewardEndGame.Add(this, &UIController::AddScoreAndMoney);
    }
    // The left button sends side 1 and the right one side 0, the same numbers as the keys in
    // Update and the test in HitNoteCallback.
    if (engine::Button* b = leftButton.Get()) b->onClick.AddListener(this, [this] { Press(1); });
    if (engine::Button* b = rightButton.Get()) b->onClick.AddListener(this, [this] { Press(0); });
    RestartCallback(true);
}

// The conductor is a separate object and may outlive this screen, so its events must drop the
// callbacks.
void UIController::OnDestroy() {
    if (Conductor* c = gameController.Get()) {
        c->OnEndGame.RemoveAll(this);
        c->OnHitMusicNote.RemoveAll(this);
        c->OnMissMusicNote.RemoveAll(this);
        c->OnSetBannerStart.RemoveAll(this);
        c->OnSetHitEffect.RemoveAll(this);
        c->OnCountdownStart.RemoveAll(this);
        c->OnShowRewardEndGame.RemoveAll(this);
    }
}

void UIController::Press(int side) {
    if (Conductor* c = gameController.Get()) c->PlayerInputted(side);
}

void UIController::Update() {
    if (engine::TouchControls::GetKeyDown(kLeftKey)) Press(1);
    if (engine::TouchControls::GetKeyDown(kRightKey)) Press(0);
}

void UIController::Trigger(const engine::Ref<engine::Animator>& animator) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("hit");
}

void UIController::Flash(const engine::Ref<engine::GameObject>& effect,
                         const engine::Ref<engine::Animator>& animator) {
    if (animator) {
        Trigger(animator);
        return;
    }
    // Without an animator the effect's own pulse plays it: showing it again restarts it.
    if (engine::GameObject* go = effect.Get()) {
        // Both calls are needed: switching on an object that is already active would not enable it
        // afresh, and its pulse would not restart.
        go->SetActive(false);
        go->SetActive(true);
    }
}

// Subscribed to the end of the game as well as called from Start, so a true flag clears the play
// labels then; false leaves them as they are.
void UIController::RestartCallback(bool flag) {
    if (!flag) return;
    SetText(scoreInGameText, "0");
    SetText(statusText, "");
    SetText(reactionText, "");
    Show(reactionPanel, false);
    Show(buttonsPanelEndGame, false);
}

// True hides the main panel and banner and shows the game-over panel, false does the reverse. The
// banner changes only along with the main panel, so a repeated call leaves it alone.
void UIController::ShowGameOver(bool flag) {
    if (Shown(mainPanel) == flag) {
        Show(mainPanel, !flag);
        Show(bannerStart, !flag);
    }
    if (Shown(gameOverPanel) != flag) Show(gameOverPanel, flag);
}

void UIController::SetBannerStart(bool show) {
    Show(bannerStart, show);
}

void UIController::SetStatusText(float value) {
    SetText(statusText, value >= 0 ? GeneralNumberText(value) : "Start");
}

void UIController::HitNoteCallback(int side, float score, const std::string& reaction) {
    if (side == 1)
        Flash(effectLHit, animatorLeft);
    else
        Flash(effectRHit, animatorRight);
    // The label is overwritten, not added to, so the score passed in has to be the total so far.
    SetText(scoreInGameText, GeneralNumberText(score));
    Show(reactionPanel, true);
    SetText(reactionText, reaction);
    Trigger(animatorReactionText);
}

void UIController::MissMusicNote() {
    Show(reactionPanel, true);
    SetText(reactionText, "MISS!");
    Trigger(animatorReactionText);
}

void UIController::SetHitEffect(bool right, bool left) {
    if (right) Flash(effectRHit, animatorRight);
    if (left) Flash(effectLHit, animatorLeft);
}

// The counting takes many frames, so it runs as a routine and the event returns without waiting
// for it.
void UIController::AddScoreAndMoney(float score, int money) {
    StartRoutine(CountUp(score, money));
}

engine::Routine UIController::CountUp(float score, int money) {
    ButtonSection* board = buttonSection.Get();
    // With no score or less than one coin there is nothing to count, so the board opens at once
    // with zeros and no ad offer.
    if (score <= 0 || money < 1) {
        SetText(scoreEndGameText, "0");
        if (board) board->ShowTableSection(false, 0, 0, false);
        co_return;
    }
    // Counting before the panel is visible would play out unseen.
    co_await engine::WaitUntil(
        [this] { return scoreAndRewardPanelEndGame && scoreAndRewardPanelEndGame->ActiveInHierarchy(); });
    const int target = static_cast<int>(std::floor(score));
    float elapsed = 0;
    int shown = 0;
    SetText(scoreEndGameText, "0");
    while (shown < target) {
        elapsed += engine::Time::DeltaTime();
        // The share of the duration that has passed, at most 1. With a target of 40 and a duration
        // of 2 seconds, 0.5 seconds gives t = 0.25 and shows 10.
        const float t = std::clamp(elapsed / lerpDuration, 0.0f, 1.0f);
        shown = static_cast<int>(std::floor(static_cast<float>(target) * t));
        SetText(scoreEndGameText, std::to_string(shown));
        // At t = 1 the full total is on the label; it is held for one more duration before the
        // loop ends and the board opens.
        if (t >= 1) {
            elapsed = 0;
            co_await engine::WaitForSeconds(lerpDuration);
        } else {
            co_await engine::WaitForFrame();
        }
    }
    IAds* ads = ThirdPartyPlugin::Ads();
    // The board is fetched again because it may have gone during the waits. The tripled amount has
    // to agree with DanceStageManager::kAdMultiplier: 50 coins are offered as 150, and the ad is
    // offered only if the service exists and has one ready.
    if ((board = buttonSection.Get()))
        board->ShowTableSection(true, static_cast<float>(money), static_cast<float>(3 * money),
                                ads && ads->IsRewardedAdReady());
}
