/*
 * Keeps the on-foot HUD in step with phone, health, weapon and badge changes. Start subscribes to
 * the phone events and the progress manager, and OnDestroy takes the same subscriptions off. The
 * Tab control only raises a phone event; the handlers of that event change isPhoneOpen and the
 * controls, so a phone opened from elsewhere through the same events keeps the HUD right as well.
 * The setters write straight to their widgets and skip one that is not set.
 */
#include "game/ui/CharacterUIController.h"

#include <cmath>

#include "engine/input/TouchControls.h"
#include "game/framework/PhoneEvent.h"
#include "game/framework/profile/ProgressManager.h"
#include "game/ui/ButtonUI.h"

GT_DEFINE_TYPE(CharacterUIController, "CharacterUIController") {
    t.Field("idPhoneBtn", &CharacterUIController::idPhoneBtn)
        .Field("phoneNotification", &CharacterUIController::phoneNotification)
        .Field("countNoti", &CharacterUIController::countNoti)
        .Field("MoveJoystick", &CharacterUIController::MoveJoystick)
        .Field("actionControl", &CharacterUIController::actionControl)
        .Field("InteractButton", &CharacterUIController::InteractButton)
        .Field("JumpBtn", &CharacterUIController::JumpBtn)
        .Field("WeaponRegion", &CharacterUIController::WeaponRegion)
        .Field("MeleeRegion", &CharacterUIController::MeleeRegion)
        .Field("AttackRegion", &CharacterUIController::AttackRegion)
        .Field("weaponImage", &CharacterUIController::weaponImage)
        .Field("AmmoText", &CharacterUIController::AmmoText)
        .Field("CurrentHealUI", &CharacterUIController::CurrentHealUI)
        .Field("rateByUI", &CharacterUIController::rateByUI)
        .Field("phoneModule", &CharacterUIController::phoneModule);
}

void CharacterUIController::Start() {
    PhoneEvent::OnPhoneOpen.Add(this, &CharacterUIController::OnPhoneOpen);
    PhoneEvent::OnPhoneClose.Add(this, &CharacterUIController::OnPhoneClose);
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateNotiUI.Add(this, &CharacterUIController::ShowNotification);
    // Shows the badge's present state without waiting for the first OnUpdateNotiUI.
    ShowNotification();
}

void CharacterUIController::OnDestroy() {
    // The phone events belong to no instance and outlast this component, so its handlers have to
    // come off here.
    PhoneEvent::OnPhoneOpen.Remove(this, &CharacterUIController::OnPhoneOpen);
    PhoneEvent::OnPhoneClose.Remove(this, &CharacterUIController::OnPhoneClose);
    if (ProgressManager* progress = ProgressManager::Instance())
        progress->OnUpdateNotiUI.Remove(this, &CharacterUIController::ShowNotification);
}

void CharacterUIController::Update() {
    if (engine::TouchControls::GetKeyUp("Tab")) UpdatePhone();
}

void CharacterUIController::UpdatePhone() {
    // Only picks the event. The flag itself changes in OnPhoneOpen and OnPhoneClose, so the toggle
    // depends on the subscriptions made in Start.
    if (isPhoneOpen)
        PhoneEvent::OnPhoneClose.Raise();
    else
        PhoneEvent::OnPhoneOpen.Raise();
}

void CharacterUIController::OnPhoneOpen() {
    isPhoneOpen = true;
    if (engine::GameObject* controls = actionControl.Get()) controls->SetActive(false);
}

void CharacterUIController::OnPhoneClose() {
    isPhoneOpen = false;
    if (engine::GameObject* controls = actionControl.Get()) controls->SetActive(true);
}

float CharacterUIController::HealFill(float currentHeal, float maxHeal, float rate) {
    // NaN would pass the range test below, since its comparisons are false, and infinity over
    // infinity would give NaN.
    if (!std::isfinite(currentHeal) || !std::isfinite(maxHeal) || !std::isfinite(rate)) return 0;
    if (maxHeal <= 0 || currentHeal <= 0 || rate <= 0) return 0;
    // 30 of 120 at rate 0.8 gives 0.25 × 0.8 = 0.2. The result is not capped here: 150 of 100 at
    // rate 1 gives 1.5.
    return currentHeal / maxHeal * rate;
}

void CharacterUIController::SetHealUI(float currentHeal, float maxHeal) {
    if (engine::Image* bar = CurrentHealUI.Get()) bar->fillAmount = HealFill(currentHeal, maxHeal, rateByUI);
}

void CharacterUIController::ShowNotification() {
    ShowBadge(idPhoneBtn, phoneNotification.Get(), countNoti.Get());
}

void CharacterUIController::ShowInteractButton(bool isShow) {
    if (engine::TouchButton* b = InteractButton.Get()) b->GetGameObject().SetActive(isShow);
}

// The two regions get opposite states, so a call shows one and hides the other. AttackRegion is
// not touched.
void CharacterUIController::SwitchRegion(bool isMelee) {
    if (engine::GameObject* melee = MeleeRegion.Get()) melee->SetActive(isMelee);
    if (engine::GameObject* weapon = WeaponRegion.Get()) weapon->SetActive(!isMelee);
}

void CharacterUIController::SetAmmoText(const std::string& target) {
    if (engine::Text* text = AmmoText.Get()) text->SetText(target);
}

void CharacterUIController::SetWeaponImage(std::shared_ptr<engine::Sprite> sprite) {
    engine::Image* img = weaponImage.Get();
    if (!img) return;
    // No icon: the image is hidden rather than drawn as a white square.
    img->SetEnabled(sprite != nullptr);
    // Moved last: a moved-from shared_ptr is null, so testing it after the move would hide the
    // image every time.
    img->sprite = std::move(sprite);
}
