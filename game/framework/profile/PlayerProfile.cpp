/*
 * Gives the player's saved records their stored field names, builds a new player's profile from
 * the shop catalogue and looks records up by id. The profile constructor goes through the default
 * items, hands hair and vehicles to the HairCustomize and CarCustomize constructors, and adds a
 * zero balance for each catalogue currency. The lookups that return a pointer give the first match
 * inside the vector, so the pointer must not be kept once that vector grows or is replaced.
 */
#include "game/framework/profile/PlayerProfile.h"

#include <algorithm>

#include "game/framework/items/ItemData.h"
#include "game/framework/items/ShopItemManager.h"

GT_DEFINE_TYPE(PlayerCustomize, "PlayerCustomize") {
    t.Field("TypeId", &PlayerCustomize::TypeId).Field("Id", &PlayerCustomize::Id);
}

GT_DEFINE_TYPE(HairCustomize, "HairCustomize") {
    t.Field("idColorHair", &HairCustomize::idColorHair);
}

GT_DEFINE_TYPE(VehiclePart, "VehiclePart") {
    t.Field("type", &VehiclePart::type).Field("id", &VehiclePart::id);
}

GT_DEFINE_TYPE(CarCustomize, "CarCustomize") {
    t.Field("parts", &CarCustomize::parts).Field("CurrentParts", &CarCustomize::CurrentParts);
}

GT_DEFINE_TYPE(WeaponIventory, "WeaponIventory") {
    t.Field("WeaponId", &WeaponIventory::WeaponId).Field("Ammo", &WeaponIventory::Ammo);
}

GT_DEFINE_TYPE(PlayerProfile, "PlayerProfile") {
    t.Field("PlayerName", &PlayerProfile::PlayerName)
        .Field("inventories", &PlayerProfile::inventories)
        .Field("playerCurrencies", &PlayerProfile::playerCurrencies)
        .Field("carCustomizes", &PlayerProfile::carCustomizes)
        .Field("Customizes", &PlayerProfile::Customizes)
        .Field("hairCustomize", &PlayerProfile::hairCustomize)
        .Field("WeaponEquip", &PlayerProfile::WeaponEquip)
        .Field("weaponIventories", &PlayerProfile::weaponIventories);
}

GT_DEFINE_TYPE(NotificationClicked, "NotificationClicked") {
    t.Field("nofClicked", &NotificationClicked::nofClicked);
}

PlayerCustomize::PlayerCustomize(const ItemData& item) : TypeId(item.TypeId()), Id(item.ItemId) {}

// Id and TypeId belong to the base record, so they are assigned in the body. An item without
// colours leaves idColorHair empty.
HairCustomize::HairCustomize(const HairItemData& data) {
    Id = data.ItemId;
    TypeId = data.TypeId();
    if (!data.hairsColor.empty()) idColorHair = data.hairsColor.front().Id;
}

CarCustomize::CarCustomize(const VehicleItemData& vehicle) {
    Id = vehicle.ItemId;
    TypeId = vehicle.TypeId();
    // The parts list holds what the car owns and CurrentParts what is fitted; a default part goes
    // into both.
    for (const auto& part : vehicle.DefaultParts) {
        if (!part) continue;
        parts.emplace_back(part->TypeId(), part->ItemId);
        CurrentParts.emplace_back(part->TypeId(), part->ItemId);
    }
    // The loop stops at the first Decal part, which adds one fitted slot named after its colouring
    // type, with no part in it yet.
    for (const auto& part : vehicle.VehicleParts) {
        if (!part || part->TypeId() != "Decal") continue;
        if (const auto* decal = dynamic_cast<const DecalData*>(part.get()))
            CurrentParts.emplace_back(decal->typeDecal ? decal->typeDecal->Id : std::string(), std::string());
        break;
    }
}

VehiclePart* CarCustomize::TryGetCurrenPartbyType(const std::string& type) {
    for (auto& p : CurrentParts)
        if (p.type == type) return &p;
    return nullptr;
}

PlayerProfile::PlayerProfile(const ShopItemManager& catalogue) : PlayerName("New Player") {
    for (const auto& item : catalogue.GetDefaultItems()) {
        if (!item) continue;
        inventories.push_back(item->ItemId);
        Customizes.emplace_back(*item);
        // There is room for one hair style, so with several default hair items the last one wins.
        if (const auto* hair = dynamic_cast<const HairItemData*>(item.get()))
            hairCustomize = HairCustomize(*hair);
        if (item->GroupId() == "Vehicle")
            if (const auto* vehicle = dynamic_cast<const VehicleItemData*>(item.get()))
                carCustomizes.emplace_back(*vehicle);
    }
    // These come after the default items' entries, so GetPlayerCustomize, which stops at the first
    // match, still prefers an entry of the same type made by a default item.
    Customizes.emplace_back("Car", "");
    Customizes.emplace_back("Outfit", "");
    for (const auto& c : catalogue.GetAllCurrency())
        if (c) playerCurrencies.push_back(PlayerCurrency{c->CurrencyId, 0});
}

PlayerCurrency* PlayerProfile::GetCurrency(const std::string& id) {
    for (auto& c : playerCurrencies)
        if (c.Id == id) return &c;
    return nullptr;
}

// Replaces the balance outright, where PlayerCurrency::UpdateCurrency adds to it. An id without a
// balance is ignored.
void PlayerProfile::UpdatePlayerCurrency(const std::string& id, float ammount) {
    if (PlayerCurrency* c = GetCurrency(id)) c->Ammount = ammount;
}

PlayerCustomize* PlayerProfile::GetPlayerCustomize(const std::string& typeId) {
    for (auto& c : Customizes)
        if (c.TypeId == typeId) return &c;
    return nullptr;
}

bool PlayerProfile::HasWeaponInInventory(const std::string& id) const {
    return std::any_of(weaponIventories.begin(), weaponIventories.end(),
                       [&](const WeaponIventory& w) { return w.WeaponId == id; });
}

void NotificationClicked::ClickedCallback(const std::string& id) {
    if (id.empty() || std::find(nofClicked.begin(), nofClicked.end(), id) != nofClicked.end()) return;
    nofClicked.push_back(id);
}

void NotificationClicked::RemoveClicked(const std::string& id) {
    std::erase(nofClicked, id);
}
