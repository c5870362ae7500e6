#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/world/rewards/LuckySpinConfig.h"

class LuckySpinManager;

// The lucky wheel popup: a strip of prizes that drifts while idle and races to its stop on a
// spin, then shows the prize the spin has paid. Opened by the wheel event, the phone or the HUD
// sticker; pauses the game and the countdown while open and moves on unscaled time.
class WheelOfFortuneMechanicsVerAutoSlide : public engine::Component {
    GT_TYPE(WheelOfFortuneMechanicsVerAutoSlide, engine::Component)
public:
    static constexpr const char* kRemoteInterval = "lucky_wheel_interval";
    static constexpr float kMaxInterval = 86400;

    engine::Ref<LuckySpinManager> controller;
    engine::Ref<engine::Button> normalSpinBtn;
    engine::Ref<engine::Button> spinByWatchADS;
    engine::Ref<engine::Button> closePopupBtn;
    engine::Ref<engine::Button> sticker;
    engine::Ref<engine::GameObject> mainPopup;
    engine::Ref<engine::GameObject> claimPopup;
    engine::Ref<engine::GameObject> slotPopup;
    engine::Ref<engine::GameObject> noticeWhenCantSpin;
    engine::Ref<engine::GameObject> noticeHideout;
    engine::Ref<engine::RectTransform> groupSlots;
    engine::Ref<engine::Image> imgChooseItem;
    engine::Ref<engine::Image> imgClaim;
    engine::Ref<engine::GameObject> miniMap;
    engine::Ref<engine::GameObject> mainControllerCanvas;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::GameObject> textRewardObj;
    std::vector<engine::Ref<engine::Image>> imgItems;
    std::shared_ptr<LuckySpinConfig> config;

    float timeToReachB = 1, decelerationRate = 1, slowFactor = 1, endLoop = 0, startSpin = 0, endSpin = 0;
    bool isSpinning = false;
    bool isClaimADS = false;
    bool isCountdownDone = false;
    float currentTime = 0;
    float currentValue = 0;
    std::vector<std::string> cacheImgItems;

    engine::Event<> OnEnablePopup;
    engine::Event<> OnFreeSpin;
    engine::Event<> OnAdsSpin;
    engine::Event<> OnDisablePopup;
    engine::Event<> OnClickSticker;

    // The remote interval in whole seconds: clamped to 0..86400, the configured one when it is
    // not a number.
    static int IntervalFrom(float remote, int configured);

    void OpenPopup();
    void OpenBySticker();
    void ClosePopup();
    void FreeSpin();
    void SetupADSWhenGetMoreTicket();
    void ActiveSpin(bool showPopup);
    void SetSpinFree();
    void SetSpinADS();
    void UpdateImgItems();
    void Controller_OnClaimId(const std::string& id, int quantity);
    void SetActiveClaimPopup(bool value);
    bool IsOpen() const { return open_; }

    void SetActiveSticker(bool v) { Show(StickerObject(), v); }
    void SetActiveSpinBtn(bool v) { Show(ButtonObject(normalSpinBtn), v); }
    void SetActiveADSBtn(bool v) { Show(ButtonObject(spinByWatchADS), v); }
    void SetActiveCloseBtn(bool v) { Show(ButtonObject(closePopupBtn), v); }
    void SetActiveSlotPopup(bool v) { Show(slotPopup.Get(), v); }
    void SetActiveNoticeWhenCantSpin(bool v) { Show(noticeWhenCantSpin.Get(), v); }
    void SetActiveNoticeHideout(bool v) { Show(noticeHideout.Get(), v); }
    void SetActiveMainPopup(bool v) { Show(mainPopup.Get(), v); }
    void SetActiveMiniMap(bool v) { Show(miniMap.Get(), v); }
    void SetActiveControllerCanvas(bool v) { Show(mainControllerCanvas.Get(), v); }
    void SetTextClaim(const std::string& text);
    void SetImgChooseItem(std::shared_ptr<engine::Sprite> img, const std::string& text);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void Show(engine::GameObject* go, bool v) {
        if (go && go->ActiveSelf() != v) go->SetActive(v);
    }
    static engine::GameObject* ButtonObject(const engine::Ref<engine::Button>& b) {
        return b ? &b->GetGameObject() : nullptr;
    }
    engine::GameObject* StickerObject() const { return ButtonObject(sticker); }
    void Spin();
    // What the open popup offers: the notice, the free spin or the ad spin, by readiness.
    void ShowSpinChoice();
    void ActiveSpinCasual(bool showPopup) { ActiveSpin(showPopup); }
    void MoveStrip();

    bool open_ = false;
};
