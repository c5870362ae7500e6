#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"

// The on-foot touch HUD: weapon icon and ammo, health ring, interact button, the phone toggle
// (Tab) and its badge.
class CharacterUIController : public engine::Component {
    GT_TYPE(CharacterUIController, engine::Component)
public:
    std::string idPhoneBtn;
    engine::Ref<engine::GameObject> phoneNotification;
    engine::Ref<engine::Text> countNoti;
    engine::Ref<engine::Joystick> MoveJoystick;
    // Fire, jump, interact and the like: hidden while the phone is open.
    engine::Ref<engine::GameObject> actionControl;
    engine::Ref<engine::TouchButton> InteractButton;
    engine::Ref<engine::TouchButton> JumpBtn;
    engine::Ref<engine::GameObject> WeaponRegion;
    engine::Ref<engine::GameObject> MeleeRegion;
    engine::Ref<engine::GameObject> AttackRegion;
    engine::Ref<engine::Image> weaponImage;
    engine::Ref<engine::Text> AmmoText;
    engine::Ref<engine::Image> CurrentHealUI;
    float rateByUI = 1;
    engine::Ref<engine::GameObject> phoneModule;
    bool isPhoneOpen = false;

    // Fill = current / max × rateByUI; odd values (max 0, NaN, negatives) fill 0.
    void SetHealUI(float currentHeal, float maxHeal);
    static float HealFill(float currentHeal, float maxHeal, float rate);
    // Opens the phone, or closes it when open.
    void UpdatePhone();
    void ShowNotification();
    void ShowInteractButton(bool isShow);
    void SwitchRegion(bool isMelee);
    void SetAmmoText(const std::string& target);
    void SetWeaponImage(std::shared_ptr<engine::Sprite> sprite);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPhoneOpen();
    void OnPhoneClose();
};
