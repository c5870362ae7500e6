#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/framework/profile/PlayerProfile.h"

// The player's weapon profile for the current run: the weapons received, the weapon id of each
// inventory slot from 1 on, and the ammunition (magazine plus reserve) of each weapon.
struct WeaponInventoryPlayer {
    GT_RECORD(WeaponInventoryPlayer)
public:
    std::vector<std::string> idweapons;
    std::vector<std::string> WeaponEquips;
    std::vector<WeaponIventory> weaponIventories;

    // Of the first entry with that id; 0 when there is none.
    int GetAmmo(const std::string& id) const;
    // Appends unless already listed.
    void UpdateIdWeapon(const std::string& id);
    // A new entry takes the amount stored in the saved profile when there is one, else ammo.
    void UpdateWeapon(const std::string& id, int ammo);
    // Sets every entry with the id.
    void UpdateAmmo(const std::string& id, int ammo);
    // Adds to every entry with the id.
    void AddAmmo(const std::string& id, int ammo);
};
