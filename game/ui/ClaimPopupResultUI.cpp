/*
 * Plays a list of received items on one card that is refilled for each entry. ShowClaimData resets
 * what an earlier list left behind, activates the object, tells the listener and starts Display,
 * which awaits ShowCard entry by entry. ShowCard fills the card, slides it in from off screen and,
 * unless it is the last, fades it out. The popup then stays until OnCloseClaimButton hides it and
 * raises OnClaimActive with false; InitClaim ties that to the close button.
 */
#include "game/ui/ClaimPopupResultUI.h"

#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

GT_DEFINE_TYPE(ClaimPopupResultUI, "ClaimPopupResultUI") {
    t.Field("mainItemIcon", &ClaimPopupResultUI::mainItemIcon)
        .Field("claimObject", &ClaimPopupResultUI::claimObject)
        .Field("receiveTxt", &ClaimPopupResultUI::receiveTxt)
        .Field("messageText", &ClaimPopupResultUI::messageText)
        .Field("backgroundCanvasGroup", &ClaimPopupResultUI::backgroundCanvasGroup)
        .Field("closeBtn", &ClaimPopupResultUI::closeBtn);
}

namespace {
constexpr float kSlide = 0.5f, kHold = 0.5f, kFade = 0.5f;
constexpr glm::vec2 kOffScreen{-2000, 0};
}  // namespace

void ClaimPopupResultUI::InitClaim() {
    if (engine::Button* close = closeBtn.Get()) close->onClick.AddListener(this, [this] { OnCloseClaimButton(); });
}

void ClaimPopupResultUI::ShowClaimData(std::vector<ClaimDataMessage> data, ActiveCallback OnActiveCallback) {
    // An empty list changes nothing: a display already running goes on, and OnActiveCallback is
    // dropped without being called.
    if (data.empty()) return;
    // One display at a time: a new list replaces the one still playing.
    StopRoutine(display_);
    // The slide and the fade run as tweens beside the routine; one left over would keep moving the
    // card or changing the alpha under the new list.
    KillTweens();
    // Cleared before the new callback is added, so the caller whose list is replaced gets neither
    // this true nor the later false.
    OnClaimActive.Clear();
    if (OnActiveCallback) OnClaimActive.Add(std::move(OnActiveCallback));
    GetGameObject().SetActive(true);
    OnClaimActive.Raise(true);
    display_ = StartRoutine(Display(std::move(data)));
}

void ClaimPopupResultUI::OnCloseClaimButton() {
    GetGameObject().SetActive(false);
    OnClaimActive.Raise(false);
}

void ClaimPopupResultUI::SetCloseShown(bool shown) {
    if (engine::Button* close = closeBtn.Get()) close->GetGameObject().SetActive(shown);
}

void ClaimPopupResultUI::KillTweens() {
    // Kill goes by target, so these must be the same objects that ShowCard passes to SetTarget.
    if (engine::RectTransform* card = claimObject.Get()) engine::Tweens::Kill(card);
    if (engine::CanvasGroup* group = backgroundCanvasGroup.Get()) engine::Tweens::Kill(group);
}

engine::Routine ClaimPopupResultUI::Display(std::vector<ClaimDataMessage> data) {
    playing_ = true;
    SetCloseShown(false);
    for (size_t i = 0; i < data.size(); ++i) {
        // For three entries the flag is false, false, true: the last card stays on screen while
        // the close button returns.
        engine::Routine card = ShowCard(data[i], i + 1 == data.size());
        co_await card;
    }
    SetCloseShown(true);
    playing_ = false;
}

engine::Routine ClaimPopupResultUI::ShowCard(ClaimDataMessage msg, bool last) {
    // The tween functions capture these references and test them at each step, because a widget
    // may be destroyed while its tween runs.
    engine::Ref<engine::CanvasGroup> group = backgroundCanvasGroup;
    engine::Ref<engine::RectTransform> card = claimObject;
    if (group) group->SetAlpha(1);
    // The card leaves the screen before its contents change, so the swap is not seen. The alpha is
    // set back to 1 first because the previous card's fade left it at 0.
    if (card) card->SetAnchoredPosition(kOffScreen);
    DisplayClaim(msg);
    if (card) {
        engine::Tween slide = engine::Tween::To([card] { return card ? card->GetAnchoredPosition() : glm::vec2(0); },
                                                [card](glm::vec2 p) {
                                                    if (card) card->SetAnchoredPosition(p);
                                                },
                                                glm::vec2(0), kSlide)
                                  .SetEase(engine::Ease::Linear)
                                  .SetUpdate(true)
                                  .SetTarget(card.Get());
        engine::WaitUntil slid = slide.WaitForCompletion();
        co_await slid;
    }
    if (last) {
        if (group) group->SetAlpha(1);
        co_return;
    }
    // Slide, hold and fade take 0.5 s each and the last card only slides, so three cards take
    // about 1.5 + 1.5 + 0.5 = 3.5 s.
    co_await engine::WaitForSecondsRealtime(kHold);
    if (group) {
        engine::Tween fade = engine::Tween::To([group] { return group ? group->alpha : 0.0f; },
                                               [group](float a) {
                                                   if (group) group->SetAlpha(a);
                                               },
                                               0.0f, kFade)
                                 .SetEase(engine::Ease::Linear)
                                 .SetUpdate(true)
                                 .SetTarget(group.Get());
        engine::WaitUntil faded = fade.WaitForCompletion();
        co_await faded;
    }
}

void ClaimPopupResultUI::DisplayClaim(const ClaimDataMessage& msg) {
    if (engine::Image* icon = mainItemIcon.Get()) {
        engine::ContentDatabase& db = engine::ContentDatabase::Get();
        // Loads finish at once; one started earlier is used as it stands.
        std::shared_ptr<engine::Sprite> sprite = db.GetLoaded<engine::Sprite>(msg.Sprite);
        if (!sprite && !msg.Sprite.empty()) {
            std::string error;
            // The cast gives null for a failed load and also for an asset that is not a Sprite;
            // both are logged and the card goes on without an icon.
            sprite = std::dynamic_pointer_cast<engine::Sprite>(
                db.LoadAsset(msg.Sprite, engine::Sprite::StaticType(), error));
            if (!sprite) GT_CLOG_ERROR("card icon '" << msg.Sprite << "' did not load, shown without: " << error);
        }
        icon->sprite = sprite;
        // Set for each card, so an image disabled by a card without an icon comes back for the
        // next one that has one.
        icon->SetEnabled(sprite != nullptr);
    }
    if (engine::Text* t = receiveTxt.Get()) t->text = msg.Message;
    // An empty AnotherMessage leaves the label's present text in place.
    if (engine::Text* t = messageText.Get(); t && !msg.AnotherMessage.empty()) t->text = msg.AnotherMessage;
}
