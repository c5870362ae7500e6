#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/framework/entity/DetectionType.h"

namespace engine {
class Object;
}

// A table of switchable objects by id (the HUD's, the mini-game scene's).
class IObjectActivator {
public:
    virtual ~IObjectActivator() = default;
    virtual void ActiveObject(const std::string& id, bool enable) = 0;
};

// The gameplay HUD root as the lower libraries see it: the holder of the HUD's command table,
// and the displays the player spawner wires to each new player. The UI library implements it.
class IGameplayHUD {
public:
    virtual ~IGameplayHUD() = default;
    virtual IObjectActivator* GetUICommandManager() const = 0;

    // The object subscriptions to the HUD are bound to.
    virtual engine::Object* HudObject() = 0;
    // Once, after the first player has been created and wired.
    virtual void Initialize() = 0;
    virtual void OnWeaponChange(const std::string& id, int currentAttack, int totalAttack) = 0;
    virtual void OnWeaponStat(int current, int total) = 0;
    virtual void SetHealUI(float currentHeal, float maxHeal) = 0;
    virtual void ShowPopupDeath() = 0;
    virtual void ShowInteract(bool active, DetectionType type) = 0;
    // Weapon id, rounds bought.
    virtual engine::Event<const std::string&, int>& OnBuyAmmoEvent() = 0;
};
