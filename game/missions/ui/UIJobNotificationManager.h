#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/framework/UIEvent.h"

class ButtonSection;
class PriceSectionUI;

// The job HUD: instruction line, job timer, standing line, reward panel and failure banner. It
// owns no game state and is driven only through the UIEvent job hooks.
class UIJobNotificationManager : public engine::Component {
    GT_TYPE(UIJobNotificationManager, engine::Component)
public:
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::CanvasGroup> timerCanvas;
    engine::Ref<engine::GameObject> timerObject;
    engine::Ref<engine::CanvasGroup> notifCanvasGroup;
    engine::Ref<engine::Text> notifTxt;
    engine::Ref<engine::CanvasGroup> mainRewardCanvas;
    std::vector<engine::Ref<PriceSectionUI>> priceSectionUIs;
    engine::Ref<engine::GameObject> totalObj;
    engine::Ref<ButtonSection> buttonSection;
    engine::Ref<engine::CanvasGroup> bannerFailedCanvas;
    engine::Ref<engine::CanvasGroup> staticNotifCanvasGroup;
    engine::Ref<engine::Text> staticNotifText;

    // Developer check: the reward panel for one amount of 1.
    void text();

    // "{0:00}:{1:00}" of the minutes and seconds components (hours are not shown).
    static std::string FormatTimer(float seconds);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void DisplayTimer(float seconds);
    void ShowTimer(bool show);
    void DisplayNotif(const std::string& text, bool closeAutomatically);
    void CloseNotification();
    void ShowReward(const std::vector<int>& amounts, int total, UIEvent::Callback onClose,
                    UIEvent::AdsCallback onAds);
    void ShowBannerFailed(UIEvent::Callback onClose);
    void ShowNotif(bool show);
    void UpdateStaticContent(const std::string& text);
    void CloseReward();
    void CloseBannerFailed();

    engine::Routine AutoClose();
    engine::Routine CountUp(std::vector<int> amounts, int total);
    // Fades a group from its current opacity; a newer fade of the same group replaces it.
    void FadeTo(engine::CanvasGroup* group, float alpha, float duration, std::function<void()> onComplete = {});
    // Drops the leave and ad handlers of the earlier showing, so only the one on screen answers.
    void DetachShowing();
    // The leave button of this showing: closes it with close, then calls onClose.
    ButtonSection* AttachLeave(void (UIJobNotificationManager::*close)(), UIEvent::Callback onClose);
    void ClosePanel(engine::CanvasGroup* panel);

    engine::RoutineHandle notifRoutine;
    engine::RoutineHandle countRoutine_;
    engine::Event<>::Token leaveToken_ = 0;
    engine::Event<UIEvent::Callback>::Token adsToken_ = 0;
    bool attached_ = false;
};
