/*
 * Spreads one weapon's stats over the bars, each measured against the same field of DummyStart.
 * Those maxima start at 0, which hides the bars, so they must be set before a weapon is shown.
 */
#include "game/customisation/WeaponStartsUI.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(WeaponStartsUI, "WeaponStartsUI") {
    t.Field("weaponStarts", &WeaponStartsUI::weaponStarts);
}

void WeaponStartsUI::Init() {
    DummyStart = Reference();
}

void WeaponStartsUI::ShowStartWeapon(const std::optional<std::string>&, float atk, float atkRate,
                                     float rechargeRate, float distance, float magSize) {
    if (atk == -1) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    const float values[] = {atk, atkRate, rechargeRate, distance, magSize};
    const float maxima[] = {DummyStart.Atk, DummyStart.AtkRate, DummyStart.RechargeRate, DummyStart.AttackDistance,
                            DummyStart.MagSize};
    // The bars follow the order of the two arrays; the bound of 5 keeps extra bars from reading
    // past them.
    for (size_t i = 0; i < weaponStarts.size() && i < 5; ++i)
        if (WeaponStartUI* bar = weaponStarts[i].Get()) bar->ShowStart(values[i], maxima[i]);
}
