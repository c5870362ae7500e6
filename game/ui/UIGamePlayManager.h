#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TouchButton.h"
#include "game/framework/entity/DetectionType.h"
#include "game/framework/entity/IObjectActivator.h"
#include "game/ui/CharacterUIController.h"
#include "game/ui/MissionDetailsUIController.h"
#include "game/ui/TableSettingContext.h"
#include "game/ui/TowUIContext.h"
#include "game/ui/UICommandManager.h"
#include "game/ui/UIFade.h"
#include "game/ui/UINavigationInfo.h"
#include "game/ui/UIPopupWasted.h"
#include "game/ui/UITopGamePlay.h"
#include "game/ui/UIpopupPause.h"
#include "game/ui/IWeaponGameplayContext.h"

namespace engine {
class Sprite;
}

// The root of the in-game interface: holds the HUD's parts (all editor data), shows the
// player's weapon, ammo, coins and interact button, opens the pause popup and the settings
// screen, and offers other subsystems the HUD on/off switch, a fade around an action and the
// interact-button switch. The player spawner initialises it once the player exists.
class UIGamePlayManager : public engine::Component, public IGameplayHUD {
    GT_TYPE(UIGamePlayManager, engine::Component)
public:
    struct DetectionUI {
        GT_RECORD(DetectionUI)
    public:
        DetectionType type = DetectionType::CHARACTER;
        std::shared_ptr<engine::Sprite> sprite;
    };

    static UIGamePlayManager* Instance();

    engine::Ref<UITopGamePlay> TopGamePlay;
    engine::Ref<UIpopupPause> PopupPause;
    engine::Ref<TableSettingContext> settingContext;
    engine::Ref<CharacterUIController> characterUIController;
    engine::Ref<MissionDetailsUIController> missionDetailsUIController;
    engine::Ref<UIPopupWasted> uIPopupWasted;
    engine::Ref<IWeaponGameplayContext> weaponGameplayContext;
    engine::Ref<UINavigationInfo> navigationInfo;
    engine::Ref<TowUIContext> towUIContext;
    engine::Ref<engine::GameObject> PlayerHUDCanvas;
    engine::Ref<engine::GameObject> ObjInteract;
    engine::Ref<engine::TouchButton> spriteInteract;
    std::vector<DetectionUI> detectionUIs;
    engine::Ref<engine::GameObject> ArcadeUI;
    std::function<void(bool)> OnSettingOpen;
    engine::Event<const std::string&, int> OnBuyAmmo;
    engine::Ref<::UIFade> uIFade;
    engine::Ref<::UICommandManager> _uICommandManager;

    ::UIFade* GetUIFade() const { return uIFade.Get(); }
    IObjectActivator* GetUICommandManager() const override { return _uICommandManager.Get(); }
    CharacterUIController* GetCharacterUIController() const { return characterUIController.Get(); }

    // IGameplayHUD: what the player spawner wires.
    engine::Object* HudObject() override { return this; }
    void Initialize() override;
    void OnWeaponChange(const std::string& id, int currentAttack, int totalAttack) override {
        InventoryController_OnWeaponChangeEvt(id, currentAttack, totalAttack);
    }
    void OnWeaponStat(int current, int total) override {
        CombatController_OnUpdateWeaponStatEvent(current, total);
    }
    void SetHealUI(float currentHeal, float maxHeal) override;
    void ShowPopupDeath() override;
    void ShowInteract(bool active, DetectionType type) override;
    engine::Event<const std::string&, int>& OnBuyAmmoEvent() override { return OnBuyAmmo; }

    void InventoryController_OnWeaponChangeEvt(const std::string& id, int currentAttack, int totalAttack);
    void CombatController_OnUpdateWeaponStatEvent(int current, int total);

    // The top bar and the on-foot HUD on or off (a plain switch, no count of requests).
    void EnableGameplayUI(bool isEnabled);
    // Opaque over 1 s, callback, 0.3 s hold, clear over 1 s. Without a fade image the callback
    // runs at once (logged).
    void Fade(std::function<void()> callback);
    bool EnableInteractButtonUI() const { return enableInteractionUI_; }
    void SetEnableInteractButtonUI(bool enable);
    // The first row's sprite for that kind; null when no row has it.
    std::shared_ptr<engine::Sprite> GetDetectionUI(DetectionType type) const;

    void UpdateCurrency();
    void OpenPopupPauseEvt();
    void OpenSettingEvt();
    void SettingContext_OnSettingOpenEvt(bool isOpen);
    void OnBuyAmmoEvt(const std::string& id, int count) { OnBuyAmmo.Raise(id, count); }
    void OnNavigationCallback();
    void OnMissionOpen(const std::string& name, const std::string& description);
    void OnMissionClosed();

    bool IsInitialized() const { return initialized_; }
    // The interact kind last shown (for the trace); 0 while the button is hidden.
    int ShownInteractKind() const { return shownInteractKind_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Register();
    void Unregister();
    void ShowHud(bool show);
    static std::string AmmoText(int current, int total);

    bool enableInteractionUI_ = true;
    bool initialized_ = false;
    int shownInteractKind_ = 0;
};
