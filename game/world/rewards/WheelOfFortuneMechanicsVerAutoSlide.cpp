/*
 * Runs the wheel's screen: its buttons, its panels and the sliding strip of prizes. The model
 * decides and pays the prize at the start of a spin; the strip then slides to a fixed stop and the
 * claim panel shows what was won. Opening the screen freezes game time and holds the countdown,
 * and ClosePopup undoes both. Hiding the claim panel is what ends a round and restarts the
 * countdown. The free spin and the ad spin share Spin and differ only in what leads to it.
 */
#include "game/world/rewards/WheelOfFortuneMechanicsVerAutoSlide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/services/IAds.h"
#include "game/services/IRemoteConfig.h"
#include "game/services/ThirdPartyPlugin.h"
#include "game/world/rewards/FortuneData.h"
#include "game/world/rewards/LuckySpinManager.h"
#include "game/world/rewards/RewardIcon.h"

GT_DEFINE_TYPE(WheelOfFortuneMechanicsVerAutoSlide, "WheelOfFortuneMechanicsVerAutoSlide") {
    using W = WheelOfFortuneMechanicsVerAutoSlide;
    t.Field("controller", &W::controller)
        .Field("normalSpinBtn", &W::normalSpinBtn)
        .Field("spinByWatchADS", &W::spinByWatchADS)
        .Field("closePopupBtn", &W::closePopupBtn)
        .Field("sticker", &W::sticker)
        .Field("mainPopup", &W::mainPopup)
        .Field("claimPopup", &W::claimPopup)
        .Field("slotPopup", &W::slotPopup)
        .Field("noticeWhenCantSpin", &W::noticeWhenCantSpin)
        .Field("noticeHideout", &W::noticeHideout)
        .Field("groupSlots", &W::groupSlots)
        .Field("imgChooseItem", &W::imgChooseItem)
        .Field("imgClaim", &W::imgClaim)
        .Field("miniMap", &W::miniMap)
        .Field("mainControllerCanvas", &W::mainControllerCanvas)
        .Field("textReward", &W::textReward)
        .Field("textRewardObj", &W::textRewardObj)
        .Field("imgItems", &W::imgItems)
        .Field("config", &W::config);
}

namespace {

bool RewardedReady() {
    IAds* ads = ThirdPartyPlugin::Ads();
    return ads && ads->IsRewardedAdReady();
}

}  // namespace

int WheelOfFortuneMechanicsVerAutoSlide::IntervalFrom(float remote, int configured) {
    // NaN or infinity falls back to the configured interval. Finite values are clamped before the
    // cast, because converting a float that does not fit an int is undefined; -5 becomes 0.
    if (!std::isfinite(remote)) return configured;
    return static_cast<int>(std::clamp(remote, 0.0f, kMaxInterval));
}

void WheelOfFortuneMechanicsVerAutoSlide::Start() {
    GT_CLOG_INFO("Init");
    GT_CFAIL_IF(!config, "no LuckySpinConfig set; the wheel is not offered");
    LuckySpinManager* model = controller.Get();
    GT_CFAIL_IF(!model, "no LuckySpinManager set; the wheel is not offered");
    // The motion settings are copied once, so later changes to the asset do not reach a running
    // screen.
    timeToReachB = config->timeToReachB, decelerationRate = config->decelerationRate, slowFactor = config->slowFactor;
    endLoop = config->endLoop, startSpin = config->startSpin, endSpin = config->endSpin;
    currentValue = startSpin;
    if (engine::Button* b = sticker.Get()) b->onClick.AddListener(this, [this] { OpenBySticker(); });
    if (engine::Button* b = closePopupBtn.Get()) b->onClick.AddListener(this, [this] { ClosePopup(); });
    if (engine::Button* b = normalSpinBtn.Get()) b->onClick.AddListener(this, [this] { FreeSpin(); });
    if (engine::Button* b = spinByWatchADS.Get()) b->onClick.AddListener(this, [this] { SetupADSWhenGetMoreTicket(); });
    // The listeners must be in place before Init and SetUp below, since SetUp raises OnUpdateItems
    // and the icons are filled from it.
    PhoneEvent::OnOpenLuckySpin.Add(this, &WheelOfFortuneMechanicsVerAutoSlide::OpenPopup);
    model->OnHaveSpinFree.Add(this, &WheelOfFortuneMechanicsVerAutoSlide::SetSpinFree);
    model->OnActiveSpin.Add(this, &WheelOfFortuneMechanicsVerAutoSlide::ActiveSpinCasual);
    model->OnUpdateItems.Add(this, &WheelOfFortuneMechanicsVerAutoSlide::UpdateImgItems);
    model->OnClaimId.Add(this, &WheelOfFortuneMechanicsVerAutoSlide::Controller_OnClaimId);
    if (ProgressManager* progress = ProgressManager::Instance()) progress->ClickNotification(config->idNotification);
    isCountdownDone = isSpinning = isClaimADS = false;
    SetActiveSticker(false);
    int interval = config->timeCountdown;
    if (IRemoteConfig* remote = ThirdPartyPlugin::RemoteConfig())
        interval = IntervalFrom(remote->GetFloat(kRemoteInterval, static_cast<float>(config->timeCountdown)), config->timeCountdown);
    model->Init(interval);
    model->SetUp();
}

void WheelOfFortuneMechanicsVerAutoSlide::OnDestroy() {
    if (LuckySpinManager* model = controller.Get()) {
        model->OnHaveSpinFree.RemoveAll(this);
        model->OnActiveSpin.RemoveAll(this);
        model->OnUpdateItems.RemoveAll(this);
        model->OnClaimId.RemoveAll(this);
    }
    // This event belongs to no screen and outlives this one, so it is cleared even when the model
    // has gone.
    PhoneEvent::OnOpenLuckySpin.RemoveAll(this);
}

void WheelOfFortuneMechanicsVerAutoSlide::ActiveSpin(bool showPopup) {
    // Must be set before SetSpinFree, which goes through ShowSpinChoice and would otherwise show
    // the notice in place of the spin button.
    isCountdownDone = true;
    if (ProgressManager* progress = ProgressManager::Instance(); progress && config)
        progress->RegisterNotification(config->idNotification);
    SetActiveSticker(true);
    LuckySpinManager* model = controller.Get();
    if (model && model->IsHaveFreeSpin()) {
        SetSpinFree();
    } else if (RewardedReady()) {
        SetActiveNoticeWhenCantSpin(false);
        SetActiveADSBtn(true);
        SetSpinADS();
    } else {
        SetActiveADSBtn(false);
        SetActiveNoticeWhenCantSpin(true);
    }
    if (showPopup) OpenPopup();
}

void WheelOfFortuneMechanicsVerAutoSlide::OpenBySticker() {
    OnClickSticker.Raise();
    OpenPopup();
}

void WheelOfFortuneMechanicsVerAutoSlide::OpenPopup() {
    LuckySpinManager* model = controller.Get();
    if (!model) return;
    OnEnablePopup.Raise();
    // Holds the model's countdown, which runs in real time and would not stop with the time scale.
    model->isStopTime = true;
    // Rebuilds the prizes from the current inventory, so items gained since the last opening are
    // taken into account.
    model->SetUp();
    SetActiveMainPopup(true);
    open_ = true;
    engine::Time::SetTimeScale(0);
    ShowSpinChoice();
}

// Leaves one of three things showing: the free spin button, the ad button, or the notice that no
// spin is possible. The countdown comes first, then the free spin, and an ad is the last resort.
void WheelOfFortuneMechanicsVerAutoSlide::ShowSpinChoice() {
    LuckySpinManager* model = controller.Get();
    if (!isCountdownDone) {
        SetActiveNoticeWhenCantSpin(true);
        SetActiveADSBtn(false);
        SetActiveSpinBtn(false);
    } else if (model && model->IsHaveFreeSpin()) {
        SetActiveNoticeWhenCantSpin(false);
        SetActiveSpinBtn(true);
        SetActiveADSBtn(false);
    } else {
        SetActiveSpinBtn(false);
        const bool ready = RewardedReady();
        SetActiveNoticeWhenCantSpin(!ready);
        SetActiveADSBtn(ready);
    }
}

void WheelOfFortuneMechanicsVerAutoSlide::SetSpinFree() {
    SetActiveSlotPopup(true);
    SetActiveClaimPopup(false);
    SetActiveSpinBtn(true);
    SetActiveADSBtn(false);
    // The model can report a free spin while the countdown still runs. This last call then hides
    // the spin button again and shows the notice.
    ShowSpinChoice();
}

void WheelOfFortuneMechanicsVerAutoSlide::SetSpinADS() {
    SetActiveSlotPopup(true);
    SetActiveClaimPopup(false);
    SetActiveSpinBtn(false);
    SetActiveADSBtn(true);
}

void WheelOfFortuneMechanicsVerAutoSlide::FreeSpin() {
    OnFreeSpin.Raise();
    Spin();
}

void WheelOfFortuneMechanicsVerAutoSlide::SetupADSWhenGetMoreTicket() {
    OnAdsSpin.Raise();
    IAds* ads = ThirdPartyPlugin::Ads();
    // The ad may have expired since the button was shown, so it is checked again.
    if (!ads || !ads->IsRewardedAdReady()) return;
    // The ad's answer can come after this screen is destroyed, so the callback holds a Ref and
    // does nothing when it is empty.
    engine::Ref<WheelOfFortuneMechanicsVerAutoSlide> self(this);
    ads->ShowRewardedAd([self](bool isClaimed) {
        WheelOfFortuneMechanicsVerAutoSlide* w = self.Get();
        // An ad that was not watched to its reward gives no spin.
        if (!w || !isClaimed) return;
        w->isClaimADS = true;
        w->Spin();
    });
}

void WheelOfFortuneMechanicsVerAutoSlide::Spin() {
    LuckySpinManager* model = controller.Get();
    // A second press during a spin is ignored, otherwise it would roll and pay again.
    if (!model || isSpinning) return;
    // Rolls and pays at once. OnClaimId sets the claim icon and text during this call, so they are
    // ready before the strip moves.
    model->Generate();
    // Any spin made while the free one is due uses it up, whichever button started it.
    if (model->IsHaveFreeSpin()) model->StartCountdownForFreeTicket();
    isSpinning = true;
    currentTime = 0;
    currentValue = startSpin;
    SetActiveSpinBtn(false);
    SetActiveADSBtn(false);
    // Closing resets the strip, so the button stays hidden until Update has brought the spin to
    // its end.
    SetActiveCloseBtn(false);
    SetActiveSticker(false);
}

// Without a shop entry the icon address is empty, which gives a null sprite without a log, and an
// item's text falls back to its id.
void WheelOfFortuneMechanicsVerAutoSlide::Controller_OnClaimId(const std::string& id, int quantity) {
    ShopItemManager* shop = ShopItemManager::Instance();
    if (id == FortuneData::kMoneyPack) {
        const CurrencyData* coin = shop ? shop->GetCurrency("COIN_TYPE") : nullptr;
        SetImgChooseItem(LoadRewardIcon(coin ? coin->IconRef : ""), "You received " + std::to_string(quantity) + " coins");
    } else {
        const ItemData* item = shop ? shop->GetItem(id) : nullptr;
        SetImgChooseItem(LoadRewardIcon(item ? item->IconRef : ""), "You received " + (item ? item->ItemName : id));
        // Shown for items and not for coins; ClosePopup hides it again.
        SetActiveNoticeHideout(true);
    }
}

void WheelOfFortuneMechanicsVerAutoSlide::SetImgChooseItem(std::shared_ptr<engine::Sprite> img, const std::string& text) {
    if (engine::Image* i = imgChooseItem.Get()) i->sprite = img;
    if (engine::Image* i = imgClaim.Get()) i->sprite = img;
    SetTextClaim(text);
}

void WheelOfFortuneMechanicsVerAutoSlide::SetTextClaim(const std::string& text) {
    if (engine::Text* t = textReward.Get()) t->SetText(text);
}

void WheelOfFortuneMechanicsVerAutoSlide::UpdateImgItems() {
    LuckySpinManager* model = controller.Get();
    if (!model) return;
    model->SetItemForWheel(cacheImgItems);
    // Keeps the present images when there are no icons, and avoids a remainder by zero below.
    if (cacheImgItems.empty()) return;
    // Icons repeat along the strip: with five icons, the sixth image shows the first one again.
    for (size_t i = 0; i < imgItems.size(); ++i)
        if (engine::Image* img = imgItems[i].Get()) img->sprite = LoadRewardIcon(cacheImgItems[i % cacheImgItems.size()]);
}

void WheelOfFortuneMechanicsVerAutoSlide::SetActiveClaimPopup(bool value) {
    engine::GameObject* panel = claimPopup.Get();
    // Acts only on a real change. ClosePopup and the spin setup hide this panel even when it is
    // not showing, and that must not end a round or restart the countdown.
    if (!panel || panel->ActiveSelf() == value) return;
    panel->SetActive(value);
    Show(textRewardObj.Get(), value);
    if (!value) {
        // The round ends when the claim panel is hidden, not when the strip stops, so OnSpinDone
        // listeners act after the player has seen the prize. The next spin then has to wait for a
        // new countdown.
        isCountdownDone = false;
        if (LuckySpinManager* model = controller.Get()) {
            model->InvokeSpinDone();
            model->StarCountdown();
        }
    }
}

void WheelOfFortuneMechanicsVerAutoSlide::ClosePopup() {
    OnDisablePopup.Raise();
    if (LuckySpinManager* model = controller.Get()) {
        model->InvokeClosePopup();
        // Lets the countdown go on; without this it would stay held after the screen has gone.
        model->isStopTime = false;
    }
    SetActiveMainPopup(false);
    SetActiveSlotPopup(true);
    // After a finished spin this call also raises OnSpinDone and restarts the countdown.
    SetActiveClaimPopup(false);
    SetActiveNoticeHideout(false);
    engine::Time::SetTimeScale(1);
    open_ = false;
    isSpinning = false;
    currentTime = 0;
    currentValue = startSpin;
    // A claimed rewarded ad sets isClaimADS, and then no interstitial follows on closing.
    if (!isClaimADS)
        if (IAds* ads = ThirdPartyPlugin::Ads(); ads && ads->IsInterstitialReady()) ads->ShowInterstitial();
}

void WheelOfFortuneMechanicsVerAutoSlide::Update() {
    // The open screen sets the time scale to 0, so scaled time would leave the strip standing
    // still.
    const float dt = engine::Time::UnscaledDeltaTime();
    if (isSpinning) {
        if (currentValue > endSpin) {
            const float t = currentTime / timeToReachB;
            // Each frame covers the share t of the distance left. With timeToReachB 3 and
            // currentTime 1.5, t is 0.5, so a strip at -1000 heading for -1500 moves to -1250. On
            // the first frame t is 0 and nothing moves yet.
            currentValue += (endSpin - currentValue) * std::clamp(t, 0.0f, 1.0f);
            // The clock slows as t nears 1, so it eases toward timeToReachB; a larger
            // decelerationRate gets there sooner.
            currentTime += dt * decelerationRate * (1 - t);
        } else {
            currentValue = endSpin;
            currentTime = timeToReachB;
        }
        MoveStrip();
        // The approach closes only part of the gap each frame, so being within 0.1 counts as
        // arrived.
        if (currentValue - endSpin <= 0.1f) {
            isSpinning = false;
            SetActiveSlotPopup(false);
            SetActiveClaimPopup(true);
            SetActiveADSBtn(false);
            // Closing is allowed again now that the claim panel is up.
            SetActiveCloseBtn(true);
        }
    } else {
        // Jumps back to the start within one unit of endLoop. This needs startSpin above endLoop +
        // 1, or the strip would reset on every frame.
        if (currentValue - endLoop <= 1) currentValue = startSpin;
        // Steady drift covering the whole loop in timeToReachB seconds: from 0 to -2000 in 3
        // seconds is about -667 units per second.
        currentValue += (endLoop - startSpin) / timeToReachB * dt;
        MoveStrip();
    }
}

void WheelOfFortuneMechanicsVerAutoSlide::MoveStrip() {
    if (engine::RectTransform* strip = groupSlots.Get()) {
        glm::vec3 p = strip->GetTransform().GetLocalPosition();
        // Only x is replaced, so the strip keeps the height and depth set in its layout.
        p.x = currentValue;
        strip->GetTransform().SetLocalPosition(p);
    }
}
