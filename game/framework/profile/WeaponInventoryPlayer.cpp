/*
 * Keeps the run's weapons and ammunition counts, finding entries by a linear scan on the weapon
 * id. UpdateWeapon is the one method here that creates an ammunition entry and the one that
 * consults the saved profile. It has to come first for a new weapon: UpdateAmmo and AddAmmo change
 * nothing when the id has no entry.
 */
#include "game/framework/profile/WeaponInventoryPlayer.h"

#include <algorithm>

#include "game/framework/profile/ProgressManager.h"

GT_DEFINE_TYPE(WeaponInventoryPlayer, "WeaponInventoryPlayer") {
    t.Field("idweapons", &WeaponInventoryPlayer::idweapons)
        .Field("WeaponEquips", &WeaponInventoryPlayer::WeaponEquips)
        .Field("weaponIventories", &WeaponInventoryPlayer::weaponIventories);
}

int WeaponInventoryPlayer::GetAmmo(const std::string& id) const {
    for (const auto& w : weaponIventories)
        if (w.WeaponId == id) return w.Ammo;
    return 0;
}

void WeaponInventoryPlayer::UpdateIdWeapon(const std::string& id) {
    if (std::find(idweapons.begin(), idweapons.end(), id) == idweapons.end()) idweapons.push_back(id);
}

void WeaponInventoryPlayer::UpdateWeapon(const std::string& id, int ammo) {
    if (id.empty()) return;
    for (auto& w : weaponIventories) {
        if (w.WeaponId == id) {
            w.Ammo = ammo;
            return;
        }
    }
    // Called with 30 for a weapon saved with 12 rounds, this creates the entry at 12; a second
    // call with 30 finds that entry above and sets it to 30.
    int amount = ammo;
    if (ProgressManager* progress = ProgressManager::Instance())
        if (const WeaponIventory* stored = progress->TryGetWeaponAmmo(id)) amount = stored->Ammo;
    weaponIventories.emplace_back(id, amount);
}

void WeaponInventoryPlayer::UpdateAmmo(const std::string& id, int ammo) {
    for (auto& w : weaponIventories)
        if (w.WeaponId == id) w.Ammo = ammo;
}

void WeaponInventoryPlayer::AddAmmo(const std::string& id, int ammo) {
    for (auto& w : weaponIventories)
        if (w.WeaponId == id) w.Ammo += ammo;
}
