#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/customisation/WeaponStartUI.h"

// A weapon's stats as the weapon shop compares them.
struct WeaponStart {
    std::optional<std::string> id;
    float Atk = 0;
    float AtkRate = 0;
    float RechargeRate = 0;
    float AttackDistance = 0;
    float MagSize = 0;
};

// The weapon shop's five stat bars: attack, attack rate, recharge rate, distance, magazine.
class WeaponStartsUI : public engine::Component {
    GT_TYPE(WeaponStartsUI, engine::Component)
public:
    // The bars' maxima.
    WeaponStart DummyStart;
    std::vector<engine::Ref<WeaponStartUI>> weaponStarts;

    // An attack of -1 hides the panel.
    void ShowStartWeapon(const std::optional<std::string>& id, float atk, float atkRate, float rechargeRate,
                         float distance, float magSize);
    void Init();
    static WeaponStart Reference() { return WeaponStart{std::nullopt, 25, 1, 5, 50, 50}; }
};
