/*
 * Turns UIEvent hooks into what the job HUD shows: Awake subscribes, OnDestroy unsubscribes, and
 * the handlers set texts or start fades through FadeTo. The reward panel and the failure banner
 * share one ButtonSection, so each drops the earlier handlers, fades in, and attaches its own
 * leave handler when the fade ends. Leaving detaches again, fades the panel out through ClosePanel
 * and calls the caller's callback. Alongside the reward fade, CountUp reveals the amounts one per
 * second, then the total and the buttons.
 */
#include "game/missions/ui/UIJobNotificationManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/customisation/PriceSectionUI.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/ui/ButtonSection.h"

GT_DEFINE_TYPE(UIJobNotificationManager, "UIJobNotificationManager") {
    t.Field("timerText", &UIJobNotificationManager::timerText)
        .Field("timerCanvas", &UIJobNotificationManager::timerCanvas)
        .Field("timerObject", &UIJobNotificationManager::timerObject)
        .Field("notifCanvasGroup", &UIJobNotificationManager::notifCanvasGroup)
        .Field("notifTxt", &UIJobNotificationManager::notifTxt)
        .Field("mainRewardCanvas", &UIJobNotificationManager::mainRewardCanvas)
        .Field("priceSectionUIs", &UIJobNotificationManager::priceSectionUIs)
        .Field("totalObj", &UIJobNotificationManager::totalObj)
        .Field("buttonSection", &UIJobNotificationManager::buttonSection)
        .Field("bannerFailedCanvas", &UIJobNotificationManager::bannerFailedCanvas)
        .Field("staticNotifCanvasGroup", &UIJobNotificationManager::staticNotifCanvasGroup)
        .Field("staticNotifText", &UIJobNotificationManager::staticNotifText);
}

namespace {

// Ignores null, so callers can pass optional references straight in.
void SetShown(engine::Component* c, bool shown) {
    if (c) c->GetGameObject().SetActive(shown);
}

}  // namespace

// Each hook added here needs its matching RemoveAll in OnDestroy, or the event would keep a
// handler for a destroyed component.
void UIJobNotificationManager::Awake() {
    UIEvent::OnTimerFormat.Add(this, &UIJobNotificationManager::DisplayTimer);
    UIEvent::OnShowTimer.Add(this, &UIJobNotificationManager::ShowTimer);
    UIEvent::OnInstructionNotification.Add(this, &UIJobNotificationManager::DisplayNotif);
    UIEvent::OnCloseInstruction.Add(this, &UIJobNotificationManager::CloseNotification);
    UIEvent::OnShowGenericReward.Add(this, &UIJobNotificationManager::ShowReward);
    UIEvent::OnShowBannerFailed.Add(this, &UIJobNotificationManager::ShowBannerFailed);
    SetShown(staticNotifCanvasGroup.Get(), false);
    UIEvent::OnShowStaticNotif.Add(this, &UIJobNotificationManager::ShowNotif);
    UIEvent::OnUpdateStaticNotifContent.Add(this, &UIJobNotificationManager::UpdateStaticContent);
}

void UIJobNotificationManager::OnDestroy() {
    UIEvent::OnTimerFormat.RemoveAll(this);
    UIEvent::OnShowTimer.RemoveAll(this);
    UIEvent::OnInstructionNotification.RemoveAll(this);
    UIEvent::OnCloseInstruction.RemoveAll(this);
    UIEvent::OnShowGenericReward.RemoveAll(this);
    UIEvent::OnShowBannerFailed.RemoveAll(this);
    UIEvent::OnShowStaticNotif.RemoveAll(this);
    UIEvent::OnUpdateStaticNotifContent.RemoveAll(this);
    DetachShowing();
}

// A missing group completes at once, so cleanup passed as onComplete still runs. The tween holds a
// Ref instead of the raw pointer because the group may be destroyed while the fade is running.
void UIJobNotificationManager::FadeTo(engine::CanvasGroup* group, float alpha, float duration,
                                      std::function<void()> onComplete) {
    if (!group) {
        if (onComplete) onComplete();
        return;
    }
    // Without this, two tweens would write the same opacity in the same frames.
    engine::Tweens::Kill(group);
    engine::Ref<engine::CanvasGroup> ref(group);
    engine::Tween tween = engine::Tween::To([ref] { return ref ? ref->GetAlpha() : 0.0f; },
                                            [ref](float a) {
                                                if (ref) ref->SetAlpha(a);
                                            },
                                            alpha, duration)
                              .SetEase(engine::Ease::Linear)
                              .SetTarget(group);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

// ---- timer --------------------------------------------------------------------------------

std::string UIJobNotificationManager::FormatTimer(float seconds) {
    const long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    const long long minutes = ms / 60000 % 60;
    const long long secs = ms / 1000 % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, secs);
    return buf;
}

void UIJobNotificationManager::DisplayTimer(float seconds) {
    if (engine::Text* t = timerText.Get()) t->SetText(FormatTimer(seconds));
}

void UIJobNotificationManager::ShowTimer(bool show) {
    // Activated even when hiding, so that the fade-out can be seen; the object is switched off
    // when that fade completes.
    if (engine::GameObject* obj = timerObject.Get()) obj->SetActive(true);
    engine::CanvasGroup* group = timerCanvas.Get();
    if (show) {
        if (group) group->SetAlpha(0);
        FadeTo(group, 1, 0.2f);
        return;
    }
    if (group) group->SetAlpha(1);
    engine::Ref<engine::GameObject> obj = timerObject;
    FadeTo(group, 0, 0.2f, [obj] {
        if (obj) obj->SetActive(false);
    });
}

// ---- instruction line ---------------------------------------------------------------------

void UIJobNotificationManager::DisplayNotif(const std::string& text, bool closeAutomatically) {
    StopRoutine(notifRoutine);
    notifRoutine = {};
    engine::CanvasGroup* group = notifCanvasGroup.Get();
    if (group) group->SetAlpha(0);
    if (engine::Text* t = notifTxt.Get()) t->SetText(text);
    FadeTo(group, 1, 0.5f);
    if (closeAutomatically) notifRoutine = StartRoutine(AutoClose());
}

engine::Routine UIJobNotificationManager::AutoClose() {
    // The wait starts together with the 0.5 second fade-in, so the text is fully visible for about
    // 2 seconds.
    co_await engine::WaitForSeconds(2.5f);
    FadeTo(notifCanvasGroup.Get(), 0, 0.4f);
}

void UIJobNotificationManager::CloseNotification() {
    FadeTo(notifCanvasGroup.Get(), 0, 0.4f);
}

// ---- standing line ------------------------------------------------------------------------

void UIJobNotificationManager::ShowNotif(bool show) {
    engine::CanvasGroup* group = staticNotifCanvasGroup.Get();
    if (!group) return;
    if (show) {
        group->GetGameObject().SetActive(true);
        group->SetAlpha(0);
        FadeTo(group, 1, 0.5f);
        return;
    }
    group->SetAlpha(1);
    engine::Ref<engine::CanvasGroup> ref(group);
    FadeTo(group, 0, 0.5f, [ref] { SetShown(ref.Get(), false); });
}

void UIJobNotificationManager::UpdateStaticContent(const std::string& text) {
    if (engine::Text* t = staticNotifText.Get()) t->SetText(text);
}

// ---- reward panel and failure banner ------------------------------------------------------

void UIJobNotificationManager::DetachShowing() {
    ButtonSection* section = buttonSection.Get();
    if (attached_ && section) {
        section->OnLeaveEvt.Remove(leaveToken_);
        section->OnAdsEvt.Remove(adsToken_);
    }
    attached_ = false;
}

// Returns null when there is no button section, and then nothing is attached. The handler
// detaches, starts the close fade and then calls onClose, so onClose runs while the panel is still
// fading out.
ButtonSection* UIJobNotificationManager::AttachLeave(void (UIJobNotificationManager::*close)(),
                                                     UIEvent::Callback onClose) {
    ButtonSection* section = buttonSection.Get();
    if (!section) return nullptr;
    DetachShowing();
    engine::Ref<UIJobNotificationManager> self(this);
    leaveToken_ = section->OnLeaveEvt.Add(this, std::function<void()>([self, close, onClose] {
        if (!self) return;
        self->DetachShowing();
        (self.Get()->*close)();
        if (onClose) onClose();
    }));
    attached_ = true;
    return section;
}

// The leave and ad handlers are attached when the 0.3 second fade-in completes, not before. Rows
// and total are hidden up front because CountUp switches them on one at a time.
void UIJobNotificationManager::ShowReward(const std::vector<int>& amounts, int total, UIEvent::Callback onClose,
                                          UIEvent::AdsCallback onAds) {
    engine::CanvasGroup* panel = mainRewardCanvas.Get();
    GT_CFAIL_IF(!panel, "no reward panel");
    DetachShowing();
    for (const auto& row : priceSectionUIs) SetShown(row.Get(), false);
    if (engine::GameObject* t = totalObj.Get()) t->SetActive(false);
    panel->GetGameObject().SetActive(true);
    panel->SetAlpha(0);
    // A count left from an earlier showing would write its amounts into the rows of this one.
    StopRoutine(countRoutine_);
    countRoutine_ = StartRoutine(CountUp(amounts, total));
    engine::Ref<UIJobNotificationManager> self(this);
    FadeTo(panel, 1, 0.3f, [self, onClose = std::move(onClose), onAds = std::move(onAds)] {
        if (!self) return;
        ButtonSection* section = self->AttachLeave(&UIJobNotificationManager::CloseReward, onClose);
        if (!section) return;
        self->adsToken_ = section->OnAdsEvt.Add(
            self.Get(), std::function<void(UIEvent::Callback)>([self, onAds](UIEvent::Callback done) {
                if (!self || !onAds) return;
                // The win buttons go only once the ad has paid: an ad that cannot start or
                // ends unrewarded leaves the leave button, which closes with the base pay.
                onAds([self, done] {
                    // Runs before the self check, so the ad's caller is told even if this
                    // component is gone by then. This path calls done and not onClose, because
                    // detaching drops the leave handler.
                    if (done) done();
                    if (!self) return;
                    self->DetachShowing();
                    self->CloseReward();
                });
            }));
    });
}

// Takes the amounts by value because the routine outlives the call that started it. The first two
// amounts use the first two rows and the last of a longer list uses the last row. With 5 rows and
// amounts 10, 20, 30, 40, the rows at index 0, 1 and 4 show 10, 20 and 40; 30 has no row but still
// takes its second.
engine::Routine UIJobNotificationManager::CountUp(std::vector<int> amounts, int total) {
    const size_t rows = priceSectionUIs.size();
    for (size_t i = 0; i < amounts.size(); ++i) {
        PriceSectionUI* row = nullptr;
        if (i < 2 && i < rows)
            row = priceSectionUIs[i].Get();
        else if (i >= 2 && i + 1 == amounts.size() && rows > 0)
            row = priceSectionUIs[rows - 1].Get();
        if (row) row->ShowCoin(static_cast<int>(i) + 1, amounts[i]);
        co_await engine::WaitForSeconds(1);
    }
    if (engine::GameObject* t = totalObj.Get()) t->SetActive(true);
    // Ad readiness is read after the count, right before the buttons are shown. A total of 100
    // passes 100 and 300 to the section.
    IAds* ads = ThirdPartyPlugin::Ads();
    const bool adReady = ads && ads->IsRewardedAdReady();
    if (ButtonSection* section = buttonSection.Get())
        section->ShowTableSection(true, static_cast<float>(total), static_cast<float>(total) * 3.0f, adReady);
}

void UIJobNotificationManager::CloseReward() { ClosePanel(mainRewardCanvas.Get()); }

// The buttons disappear at once, while the panel fades for 0.3 seconds and is deactivated
// afterwards.
void UIJobNotificationManager::ClosePanel(engine::CanvasGroup* panel) {
    SetShown(buttonSection.Get(), false);
    engine::Ref<engine::CanvasGroup> ref(panel);
    FadeTo(panel, 0, 0.3f, [ref] { SetShown(ref.Get(), false); });
}

// Detaches first, so the leave handler of a reward panel shown earlier cannot answer for the
// banner. The section is opened with zero amounts and no ad once the banner is fully visible.
void UIJobNotificationManager::ShowBannerFailed(UIEvent::Callback onClose) {
    engine::CanvasGroup* banner = bannerFailedCanvas.Get();
    GT_CFAIL_IF(!banner, "no failure banner");
    DetachShowing();
    banner->GetGameObject().SetActive(true);
    banner->SetAlpha(0);
    engine::Ref<UIJobNotificationManager> self(this);
    FadeTo(banner, 1, 0.3f, [self, onClose = std::move(onClose)] {
        if (!self) return;
        if (ButtonSection* section = self->AttachLeave(&UIJobNotificationManager::CloseBannerFailed, onClose))
            section->ShowTableSection(false, 0, 0, false);
    });
}

void UIJobNotificationManager::CloseBannerFailed() { ClosePanel(bannerFailedCanvas.Get()); }

// Null callbacks are accepted because the leave and ad handlers test them before calling. The
// single amount lands in the first row, and the total follows a second later.
void UIJobNotificationManager::text() {
    ShowReward(std::vector<int>{1}, 1, nullptr, nullptr);
}
