#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/framework/profile/PlayerCurrency.h"

class ItemData;
class HairItemData;
class VehicleItemData;
class ShopItemManager;

// The saved records of the player profile. Their field tables are the stored form: keys are the
// field names as spelled here, in declaration order, base record first.

struct PlayerCustomize {
    GT_RECORD(PlayerCustomize)
public:
    PlayerCustomize() = default;
    PlayerCustomize(std::string typeId, std::string id) : TypeId(std::move(typeId)), Id(std::move(id)) {}
    // {the item's type Id, its ItemId}.
    explicit PlayerCustomize(const ItemData& item);

    std::string TypeId;
    std::string Id;

    bool operator==(const PlayerCustomize&) const = default;
};

struct HairCustomize : PlayerCustomize {
    using Super = PlayerCustomize;
    static const engine::TypeInfo& StaticType();

    HairCustomize() = default;
    // The item's first colour is the default one.
    explicit HairCustomize(const HairItemData& data);

    std::string idColorHair;

    void UpdateHair(const std::string& id, const std::string& idColor) {
        Id = id;
        idColorHair = idColor;
    }
    bool operator==(const HairCustomize&) const = default;
};

struct VehiclePart {
    GT_RECORD(VehiclePart)
public:
    VehiclePart() = default;
    VehiclePart(std::string type_, std::string id_) : type(std::move(type_)), id(std::move(id_)) {}

    std::string type;
    std::string id;

    bool operator==(const VehiclePart&) const = default;
};

struct CarCustomize : PlayerCustomize {
    using Super = PlayerCustomize;
    static const engine::TypeInfo& StaticType();

    CarCustomize() = default;
    // The vehicle's default parts, owned and fitted, plus the empty slot of its decal colouring.
    explicit CarCustomize(const VehicleItemData& vehicle);

    std::vector<VehiclePart> parts;
    std::vector<VehiclePart> CurrentParts;

    // The first fitted part of that type, or null.
    VehiclePart* TryGetCurrenPartbyType(const std::string& type);
    bool operator==(const CarCustomize&) const = default;
};

struct WeaponIventory {
    GT_RECORD(WeaponIventory)
public:
    WeaponIventory() = default;
    WeaponIventory(std::string weaponid, int ammo) : WeaponId(std::move(weaponid)), Ammo(ammo) {}

    std::string WeaponId;
    int32_t Ammo = 0;

    void addAmmo(int ammo) { Ammo += ammo; }
    void setAmmo(int ammo) { Ammo = ammo; }
    int GetAmmo() const { return Ammo; }
    bool operator==(const WeaponIventory&) const = default;
};

struct PlayerProfile {
    GT_RECORD(PlayerProfile)
public:
    // An empty profile (what a stored text is read into).
    PlayerProfile() = default;
    // A new player's profile over the shop catalogue.
    explicit PlayerProfile(const ShopItemManager& catalogue);

    std::string PlayerName;
    std::vector<std::string> inventories;
    std::vector<PlayerCurrency> playerCurrencies;
    std::vector<CarCustomize> carCustomizes;
    std::vector<PlayerCustomize> Customizes;
    HairCustomize hairCustomize;
    std::vector<PlayerCustomize> WeaponEquip;
    std::vector<WeaponIventory> weaponIventories;

    std::vector<std::string>& Inventories() { return inventories; }
    std::vector<PlayerCurrency>& PlayerCurrencies() { return playerCurrencies; }
    std::vector<CarCustomize>& CarCustomizes() { return carCustomizes; }

    PlayerCurrency* GetCurrency(const std::string& id);
    void UpdatePlayerCurrency(const std::string& id, float ammount);
    PlayerCustomize* GetPlayerCustomize(const std::string& typeId);
    bool HasWeaponInInventory(const std::string& id) const;

    bool operator==(const PlayerProfile&) const = default;
};

// The ids of the badges the player has opened, each once.
struct NotificationClicked {
    GT_RECORD(NotificationClicked)
public:
    std::vector<std::string> nofClicked;

    const std::vector<std::string>& NofClicked() const { return nofClicked; }
    // Appends unless empty or already listed.
    void ClickedCallback(const std::string& id);
    void RemoveClicked(const std::string& id);
};
