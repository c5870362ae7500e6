/*
 * Shows the daily board and passes its button clicks on as events; what a claim pays is decided by
 * the listener. SetRewardData fills the day buttons, Open shows the board and stops game time, and
 * ShowClaimData hands over to the claim popup, whose end leads to Close. Open and Close belong
 * together: time stands still from one to the other, so every way out of the screen has to reach
 * Close.
 */
#include "game/ui/rewards/DailyRewardUIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "game/world/rewards/RewardIcon.h"

GT_DEFINE_TYPE(DailyRewardUIManager::DailyRewardButton, "DailyRewardUIManager.DailyRewardButton") {
    using B = DailyRewardUIManager::DailyRewardButton;
    t.Field("TitleImg", &B::TitleImg)
        .Field("BackgroundIcon", &B::BackgroundIcon)
        .Field("DayText", &B::DayText)
        .Field("ItemNameText", &B::ItemNameText)
        .Field("ItemIcon", &B::ItemIcon)
        .Field("Background", &B::Background)
        .Field("claimableSign", &B::claimableSign)
        .Field("claimedSign", &B::claimedSign)
        .Field("QuantityText", &B::QuantityText);
}
GT_DEFINE_TYPE(DailyRewardUIManager::Profile, "DailyRewardUIManager.Profile") {
    t.Field("ProfileColor", &DailyRewardUIManager::Profile::ProfileColor)
        .Field("ProfileBackground", &DailyRewardUIManager::Profile::ProfileBackground);
}
GT_DEFINE_TYPE(DailyRewardUIManager, "DailyRewardUIManager") {
    t.Field("dailyRewardButtons", &DailyRewardUIManager::dailyRewardButtons)
        .Field("specialRewardButton", &DailyRewardUIManager::specialRewardButton)
        .Field("claimBtn", &DailyRewardUIManager::claimBtn)
        .Field("watchRewardAndClaimBtn", &DailyRewardUIManager::watchRewardAndClaimBtn)
        .Field("CanvasBoard", &DailyRewardUIManager::CanvasBoard)
        .Field("specialProfile", &DailyRewardUIManager::specialProfile)
        .Field("normalProfile", &DailyRewardUIManager::normalProfile)
        .Field("claimUI", &DailyRewardUIManager::claimUI);
}

namespace {
// Touches the object only when its state differs, so repeated calls do not switch it again. An
// unset reference is ignored.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.Get(); go && go->ActiveSelf() != on) go->SetActive(on);
}
}  // namespace

// Each part of a button is optional, and a missing one is skipped without a message.
void DailyRewardUIManager::DailyRewardButton::SetData(const std::string& date, const std::string& name,
                                                      std::shared_ptr<engine::Sprite> icon, ClaimStatus claimStatus,
                                                      int quantity) const {
    if (engine::Text* t = DayText.Get()) t->SetText(date);
    if (engine::Text* t = ItemNameText.Get()) t->SetText(name);
    if (engine::Image* i = ItemIcon.Get()) {
        i->sprite = std::move(icon);
        i->preserveAspect = true;
    }
    if (engine::Text* q = QuantityText.Get()) {
        // The text's parent is switched, not the text alone, so anything else under that holder
        // goes with it. A quantity of 0 hides it, 5 shows it with "5".
        if (engine::Transform* holder = q->GetTransform().GetParent()) holder->GetGameObject().SetActive(quantity != 0);
        if (quantity != 0) q->SetText(std::to_string(quantity));
    }
    Show(claimableSign, claimStatus == ClaimStatus::CLAIMABLE);
    Show(claimedSign, claimStatus == ClaimStatus::CLAIMED);
    SetClaimable(claimStatus == ClaimStatus::CLAIMABLE);
}

void DailyRewardUIManager::DailyRewardButton::SetClaimable(bool on) const {
    engine::Image* icon = BackgroundIcon.Get();
    if (!icon) return;
    // The object is switched on before its animations are played, so they start on an active
    // object.
    icon->GetGameObject().SetActive(on);
    if (on)
        for (engine::TweenAnimation* a : icon->GetGameObject().GetComponents<engine::TweenAnimation>()) a->Play();
}

void DailyRewardUIManager::DailyRewardButton::SetActive(bool on) const {
    if (engine::Image* b = Background.Get()) b->GetGameObject().SetActive(on);
}

void DailyRewardUIManager::DailyRewardButton::SetBackground(std::shared_ptr<engine::Sprite> sprite,
                                                            const engine::Color& color) const {
    if (engine::Image* b = Background.Get()) b->sprite = std::move(sprite);
    if (engine::Image* t = TitleImg.Get()) t->color = color;
}

void DailyRewardUIManager::Init() {
    // Open calls this each time; the flag keeps the click listeners from being added twice, which
    // would raise one claim as two.
    if (initialized_) return;
    initialized_ = true;
    if (engine::Button* b = claimBtn.Get()) b->onClick.AddListener(this, [this] { ClaimEvt.Raise(); });
    if (engine::Button* b = watchRewardAndClaimBtn.Get())
        b->onClick.AddListener(this, [this] { WatchRewardAndClaimEvt.Raise(); });
}

void DailyRewardUIManager::Open() {
    Init();
    UIElement::Open();
    if (engine::GameObject* board = CanvasBoard.Get()) {
        board->SetActive(true);
        // The board grows from nothing to 0.8 of full size in half a second. Starting from zero
        // also resets the scale left by the previous opening.
        board->GetTransform().SetLocalScale(glm::vec3(0));
        engine::Ref<engine::GameObject> ref(board);
        // The board may be destroyed before the tween ends. The getter then reports the end value
        // and the setter does nothing.
        engine::Tween::To([ref] { return ref ? ref->GetTransform().GetLocalScale() : glm::vec3(0.8f); },
                          [ref](glm::vec3 s) {
                              if (ref) ref->GetTransform().SetLocalScale(s);
                          },
                          glm::vec3(0.8f), 0.5f)
            .SetUpdate(true)
            .SetTarget(board);
    }
    GetGameObject().SetActive(true);
    open_ = true;
    // Stops scaled game time while the board is up; Close starts it again.
    engine::Time::SetTimeScale(0);
    GT_CLOG_ERROR("on open");
}

void DailyRewardUIManager::Close() {
    UIElement::Close();
    GetGameObject().SetActive(false);
    Show(CanvasBoard, false);
    open_ = false;
    // Sets normal speed, not the speed from before Open, so any other time scale in force at that
    // point is lost.
    engine::Time::SetTimeScale(1);
}

void DailyRewardUIManager::SetRewardData(const std::vector<DailyRewardData>& normalRewards, const std::string& name,
                                         const std::string& icon, ClaimStatus status, int quantity, bool) {
    // Takes the shorter of the two lists; buttons beyond the rewards are left as they are.
    const size_t n = std::min(normalRewards.size(), dailyRewardButtons.size());
    for (size_t i = 0; i < n; ++i) {
        const DailyRewardData& r = normalRewards[i];
        const DailyRewardButton& b = dailyRewardButtons[i];
        b.SetData("DAY " + std::to_string(i + 1), r.ItemName, LoadRewardIcon(r.ItemIcon), r.Status, r.quantity);
        b.SetActive(true);
        // Special days among the normal buttons get their own background and title colour.
        const Profile& p = r.isSpecial ? specialProfile : normalProfile;
        b.SetBackground(p.ProfileBackground, p.ProfileColor);
    }
    // Numbered after the buttons just filled: six of them give DAY 1 to DAY 6 and then DAY 7 here.
    // The unnamed last parameter is not used, so this button keeps the background it has.
    specialRewardButton.SetData("DAY " + std::to_string(n + 1), name, LoadRewardIcon(icon), status, quantity);
}

void DailyRewardUIManager::ShowClaimData(std::vector<ClaimPopupResultUI::ClaimDataMessage> messages) {
    ClaimPopupResultUI* popup = claimUI.Get();
    // Nothing to show (or nowhere to show it) would leave the game paused behind the board.
    if (messages.empty() || !popup) {
        if (!popup) GT_CLOG_ERROR("no claim popup: the claim is paid but not shown, closing");
        Close();
        return;
    }
    // Activated before the messages go in, since the callback below switches the popup off after
    // each claim.
    popup->GetGameObject().SetActive(true);
    engine::Ref<DailyRewardUIManager> self(this);
    // Called with true when the messages appear, which hides the board behind them, and with false
    // when they are done, which closes the whole screen and lets time run again. The Ref covers a
    // screen destroyed in between.
    popup->ShowClaimData(std::move(messages), [self](bool showing) {
        DailyRewardUIManager* ui = self.Get();
        if (!ui) return;
        if (showing) {
            Show(ui->CanvasBoard, false);
        } else {
            if (ClaimPopupResultUI* p = ui->claimUI.Get()) p->GetGameObject().SetActive(false);
            ui->Close();
        }
    });
}

// Hides the whole button, not just its click, so the player sees no ad offer that cannot be met.
void DailyRewardUIManager::ShowRewarded(bool on) {
    if (engine::Button* b = watchRewardAndClaimBtn.Get()) b->GetGameObject().SetActive(on);
}
