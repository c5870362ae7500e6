/*
 * Connects the phone's buttons to the PhoneEvent hubs and slides the panel in and out. Start wires
 * the buttons and subscribes to opening and closing, so a press raises an event that other systems
 * answer, and the matching notification badge is then cleared. Opening and closing also arrive as
 * events, which lets code outside the phone drive the slide. The progress manager's updates
 * refresh the badges until OnDestroy.
 */
#include "game/ui/PhoneModuleUI.h"

#include "engine/core/Log.h"
#include "engine/input/TouchControls.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/ui/UIGamePlayManager.h"

GT_DEFINE_TYPE(PhoneModuleUI, "PhoneModuleUI") {
    t.Field("TankBtn", &PhoneModuleUI::TankBtn)
        .Field("HelicopterBtn", &PhoneModuleUI::HelicopterBtn)
        .Field("GarageBtn", &PhoneModuleUI::GarageBtn)
        .Field("NavigationBtn", &PhoneModuleUI::NavigationBtn)
        .Field("PlayerInfoBtn", &PhoneModuleUI::PlayerInfoBtn)
        .Field("AchievementBtn", &PhoneModuleUI::AchievementBtn)
        .Field("SettingBtn", &PhoneModuleUI::SettingBtn)
        .Field("CloseBtn", &PhoneModuleUI::CloseBtn)
        .Field("ShopWeaponBtn", &PhoneModuleUI::ShopWeaponBtn)
        .Field("LuckySpinBtn", &PhoneModuleUI::LuckySpinBtn)
        .Field("idPhonebtn", &PhoneModuleUI::idPhonebtn)
        .Field("_InAnim", &PhoneModuleUI::_InAnim);
}

namespace {
void ClearBadge(const std::string& id) {
    // Without a progress manager the badge is left as it is and the press still counts.
    if (ProgressManager* progress = ProgressManager::Instance()) progress->ClickNotification(id);
}
void SetInteractable(engine::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}
}  // namespace

void PhoneModuleUI::Awake() {
    PhoneEvent::OnCallVehicleAvailable.AddOnce(this, &PhoneModuleUI::OnCallVehicleAvailable);
}

// Whoever raises the availability event decides whether the call button can be used; this class
// keeps no copy of the state.
void PhoneModuleUI::OnCallVehicleAvailable(bool available) {
    if (engine::Button* button = TankBtn.button.Get()) button->SetInteractable(available);
}

void PhoneModuleUI::Update() {
    if (!engine::TouchControls::GetKeyDown(kCallKey)) return;
    // Pressing the button, instead of calling OnClickVehicle, sends the key down the same path as
    // a tap.
    if (engine::Button* button = TankBtn.button.Get()) button->Press();
}

void PhoneModuleUI::Start() {
    TankBtn.ClickButton([this] { OnClickVehicle(); });
    ShopWeaponBtn.ClickButton([this] { OpenShopWeapon(); });
    NavigationBtn.ClickButton([this] { OnNavigationCallback(); });
    LuckySpinBtn.ClickButton([this] { OnLuckySpinCallback(); });
    if (engine::Button* b = CloseBtn.Get()) b->onClick.AddListener(this, [this] { OnClickClose(); });
    if (engine::Button* b = SettingBtn.Get()) b->onClick.AddListener(this, [this] { OnSettingOpen(); });

    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateNotiUI.Add(this, &PhoneModuleUI::ShowNotification);
    // Shows badges that were already pending, since the subscription reports only later changes.
    ShowNotification();

    // Not built yet: they stay disabled.
    SetInteractable(HelicopterBtn.Get(), false);
    SetInteractable(GarageBtn.Get(), false);
    SetInteractable(PlayerInfoBtn.Get(), false);
    SetInteractable(AchievementBtn.Get(), false);
    SetInteractable(SettingBtn.Get(), true);

    // Requests raised before this point do not reach the panel, because the subscription starts
    // here and not in Awake.
    PhoneEvent::OnPhoneOpen.Add(this, &PhoneModuleUI::OnClickOpen);
    PhoneEvent::OnPhoneClose.Add(this, &PhoneModuleUI::OnClosePhone);
}

void PhoneModuleUI::OnDestroy() {
    // Both hubs are emptied whole: whoever subscribed earlier subscribes again with the next phone.
    PhoneEvent::OnPhoneOpen.Clear();
    PhoneEvent::OnPhoneClose.Clear();
    // Only this phone's handler is removed here, so other listeners of the progress manager keep
    // theirs.
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateNotiUI.Remove(this, &PhoneModuleUI::ShowNotification);
}

void PhoneModuleUI::OnClickVehicle() {
    // The request carries the range kCallRange; finding and delivering a vehicle is up to the
    // listeners.
    PhoneEvent::OnCallVehicle.Raise(kCallRange);
    ClearBadge(TankBtn.id);
}

void PhoneModuleUI::OnNavigationCallback() {
    PhoneEvent::OnNavigationOpen.Raise();
    ClearBadge(NavigationBtn.id);
}

void PhoneModuleUI::OpenShopWeapon() {
    PhoneEvent::OnOpenShopWeapon.Raise();
    ClearBadge(ShopWeaponBtn.id);
}

void PhoneModuleUI::OnLuckySpinCallback() {
    PhoneEvent::OnOpenLuckySpin.Raise();
    ClearBadge(LuckySpinBtn.id);
}

void PhoneModuleUI::OnSettingOpen() {
    // A phone outside a HUD (a test bench, a menu) still reports the press.
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    // There are three cases: a HUD with a callback opens its settings, a HUD without one is passed
    // over silently, and no HUD logs a warning. The event below is raised in all three.
    if (hud && hud->OnSettingOpen)
        hud->OnSettingOpen(true);
    else if (!hud)
        GT_CLOG_WARNING("no HUD root; the settings button only reports the press");
    PhoneEvent::OnOpenSetting.Raise();
}

void PhoneModuleUI::OnClickClose() {
    // The first event tells that the button itself was used. The second is the general close,
    // which comes back to OnClosePhone and starts the slide.
    PhoneEvent::OnClickCloseButton.Raise();
    PhoneEvent::OnPhoneClose.Raise();
}

void PhoneModuleUI::OnClickOpen() {
    if (engine::TweenAnimation* anim = _InAnim.Get()) {
        // The old tween is rewound and killed before a new one is created, so each opening plays a
        // fresh tween forward. OnClosePhone later runs that same tween backwards.
        anim->Rewind();
        anim->Kill();
        anim->CreateTween();
        anim->PlayForward();
    }
    // Opening the phone counts as seeing its own badge, even when there is no animation to play.
    ClearBadge(idPhonebtn);
}

void PhoneModuleUI::OnClosePhone() {
    if (engine::TweenAnimation* anim = _InAnim.Get()) anim->PlayBackwards();
}

// Each button checks its own badge, so one update from the progress manager refreshes all four.
void PhoneModuleUI::ShowNotification() {
    TankBtn.CheckNoti();
    NavigationBtn.CheckNoti();
    ShopWeaponBtn.CheckNoti();
    LuckySpinBtn.CheckNoti();
}
