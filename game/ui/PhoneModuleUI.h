#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "game/ui/ButtonUI.h"

// The in-game phone: slides in over the HUD and raises PhoneEvent for each button; the features
// listen there. Four buttons carry new-item badges.
class PhoneModuleUI : public engine::Component {
    GT_TYPE(PhoneModuleUI, engine::Component)
public:
    static constexpr float kCallRange = 5.0f;
    // The desktop key that presses the vehicle button.
    static constexpr const char* kCallKey = "CallCar";

    ButtonNoti TankBtn;
    engine::Ref<engine::Button> HelicopterBtn;
    engine::Ref<engine::Button> GarageBtn;
    ButtonNoti NavigationBtn;
    engine::Ref<engine::Button> PlayerInfoBtn;
    engine::Ref<engine::Button> AchievementBtn;
    engine::Ref<engine::Button> SettingBtn;
    engine::Ref<engine::Button> CloseBtn;
    ButtonNoti ShopWeaponBtn;
    ButtonNoti LuckySpinBtn;
    std::string idPhonebtn;
    engine::Ref<engine::TweenAnimation> _InAnim;

    void OnClickVehicle();
    void OnNavigationCallback();
    void OpenShopWeapon();
    void OnLuckySpinCallback();
    void OnSettingOpen();
    void OnClickClose();
    void OnClickOpen();
    void OnClosePhone();
    void ShowNotification();
    // The vehicle summon says whether the owned car can be called.
    void OnCallVehicleAvailable(bool available);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
