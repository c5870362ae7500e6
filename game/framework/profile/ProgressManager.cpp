/*
 * Holds the live player profile and the badge state, loads both from the preference store, and
 * carries out purchases and equipment changes on them. Load builds a fresh profile from the shop
 * catalogue, and Convert merges the stored one into it. After that a change either writes the
 * profile at once, sets saveFlag for LateUpdate to write it, or waits for the periodic write.
 * WriteProfile does nothing until Load has set loaded_. Badge clicks go into a stored id list and
 * an in-memory tree, and are saved apart from the profile.
 */
#include "game/framework/profile/ProgressManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/JsonRecord.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/items/CarCustomizeItemManager.h"
#include "game/framework/profile/SavedRecord.h"
#include "game/framework/items/ShopItemManager.h"

GT_DEFINE_TYPE(ProgressManager, "ProgressManager") {
    t.Field("checkSaveEveryXSeconds", &ProgressManager::checkSaveEveryXSeconds)
        .Field("library", &ProgressManager::library);
}

ProgressManager* ProgressManager::Instance() {
    return engine::SceneSingleton<ProgressManager>::Instance();
}

void ProgressManager::Awake() {
    engine::World::DontDestroyOnLoad(&GetGameObject());
    // Raised after every component's quit handler (the spawner's save point among them).
    quitToken_ = engine::World::Get().ApplicationQuitting.Add(this, [this] { OnQuitting(); });
    Load();
    LoadNotification();
}

// The world may already be gone at this point, so it is asked for through Current and tested
// before the handler is removed.
void ProgressManager::OnDestroy() {
    if (engine::World* w = engine::World::Current()) w->ApplicationQuitting.Remove(quitToken_);
}

// Writes the profile whether or not saveFlag is set, because some changes do not set it, and then
// flushes the store. Without a loaded profile it does neither.
void ProgressManager::OnQuitting() {
    if (!loaded_) return;
    WriteProfile();
    saveFlag = false;
    if (!engine::Prefs::Save()) GT_CLOG_ERROR("flushing the store on quit failed");
}

void ProgressManager::Initialize() {
    Load();
    LoadNotification();
}

// The profile is always rebuilt from the current catalogue first, so items and currencies added
// since the last save are present before the stored values go on top.
void ProgressManager::Load() {
    ShopItemManager* shop = ShopItemManager::Instance();
    if (!shop) {
        // Building from no catalogue and writing would replace a good profile with an empty one.
        GT_LOG_ERROR(
            "ProgressManager: no shop catalogue in the loaded scenes; the profile is not loaded");
        return;
    }
    PlayerProfile stored;
    std::string error;
    std::string backup;
    auto result = SavedRecord::Read(PLAYER_DATA, stored, &error, &backup);
    if (result == SavedRecord::ReadResult::Unreadable) {
        GT_CLOG_ERROR("the stored \"" << PLAYER_DATA << "\" does not parse (" << error
                                                      << ") and no last-good copy of it reads either; kept under \""
                                                      << backup << "\" and a new profile starts");
    }
    currentProfile = PlayerProfile(*shop);
    // Must be set before the branches below, since both lead to WriteProfile, which returns at
    // once while it is false.
    loaded_ = true;
    if (result == SavedRecord::ReadResult::Read || result == SavedRecord::ReadResult::Restored) {
        // Copied before Convert takes the record by move.
        OldProfile = stored;
        Convert(std::move(stored));
    } else {
        OldProfile = PlayerProfile();
        // Reached when no stored record could be used; the new player's profile is stored straight
        // away.
        WriteProfile();
    }
}

// Merges a stored profile into the fresh one by replaying it through the normal update methods.
// Those may call WriteProfile halfway, so converting_ turns such calls into a note in
// writeAfterConvert_. Three stored outfit entries known to the catalogue ask for three writes and
// produce one, after the merge is complete.
void ProgressManager::Convert(PlayerProfile stored) {
    converting_ = true;
    writeAfterConvert_ = false;
    for (const auto& id : stored.inventories) AddInventory(id);
    // The catalogue decides which currencies exist: a stored balance whose id it no longer has is
    // dropped, and a currency missing from the stored profile keeps its starting 0.
    for (const auto& c : stored.playerCurrencies) {
        if (PlayerCurrency* mine = currentProfile.GetCurrency(c.Id)) {
            mine->Ammount = c.Ammount;
            OnUpdateCurrency.Raise();
            saveFlag = true;
        }
    }
    // Has to follow the inventory loop. AddInventory appends a car with default parts for a newly
    // added vehicle, and this replaces the whole list with the stored cars and their fitted parts.
    currentProfile.carCustomizes = stored.carCustomizes;
    // Only the id is passed on; the type comes from the catalogue. Ids that are empty or unknown
    // there leave the fresh profile's entry in place.
    for (const auto& entry : stored.Customizes) UpdateCustomize(entry.Id);
    if (!stored.hairCustomize.Id.empty()) currentProfile.hairCustomize = stored.hairCustomize;
    std::vector<std::string> weapons;
    for (const auto& w : stored.WeaponEquip) weapons.push_back(w.Id);
    UpdateWeaponEquip(weapons);
    // Has to follow UpdateWeaponEquip, which gives an equipped weapon 100 rounds when it has no
    // entry yet. A weapon stored with 30 rounds goes to 100 there and back to 30 here.
    for (const auto& w : stored.weaponIventories) SetWeaponInvent(w.WeaponId, w.Ammo);
    converting_ = false;
    if (writeAfterConvert_) WriteProfile();
}

void ProgressManager::WriteProfile() {
    if (!loaded_) return;
    if (converting_) {
        writeAfterConvert_ = true;
        return;
    }
    const std::string text = engine::ToJson(currentProfile);
    // Subscribers receive the exact text before it goes to the store.
    OnProfileWriting.Raise(text);
    SavedRecord::Write(PLAYER_DATA, text);
}

void ProgressManager::LateUpdate() {
    if (!loaded_) return;
    // The timed write does not look at saveFlag, so it also catches changes that leave the flag
    // alone, such as those of AddAmmo and UpdateHairCustomize. An interval of 0 or less writes
    // every frame.
    timeInterval -= engine::Time::DeltaTime();
    if (timeInterval <= 0) {
        timeInterval = checkSaveEveryXSeconds;
        WriteProfile();
    }
    // However many changes set the flag during a frame, they share this one write.
    if (saveFlag) {
        WriteProfile();
        saveFlag = false;
    }
}

void ProgressManager::Save() {
    WriteProfile();
}

// Differs from Save in clearing the flag, so LateUpdate does not repeat the write for changes made
// before this call.
void ProgressManager::ForceSave() {
    WriteProfile();
    saveFlag = false;
}

void ProgressManager::LoadNotification() {
    ::NotificationClicked clicked;
    std::string error;
    std::string backup;
    if (SavedRecord::Read(PLAYER_NOTIFICATION, clicked, &error, &backup) == SavedRecord::ReadResult::Unreadable)
        GT_CLOG_ERROR("the stored \"" << PLAYER_NOTIFICATION << "\" does not parse (" << error
                                                      << "); kept under \"" << backup
                                                      << "\" and no badge counts as opened");
    notificationClicked = std::move(clicked);
    // Without a library the tree is empty, but the stored ids are kept. The tree starts with
    // everything unseen, so the opened ids must be applied after it is built.
    playerNotification = library ? ::PlayerNotification(library->datas) : ::PlayerNotification();
    if (!notificationClicked.nofClicked.empty())
        playerNotification.Initialize(notificationClicked.nofClicked);
    SaveNotification();
}

void ProgressManager::SaveNotification() {
    SavedRecord::Write(PLAYER_NOTIFICATION, engine::ToJson(notificationClicked));
}

// Removes only the stored badge list. The list and tree in memory stay, and the next
// SaveNotification stores them again.
void ProgressManager::TestClear() {
    engine::Prefs::DeleteKey(PLAYER_NOTIFICATION);
    engine::Prefs::Save();
}

// Adds count to the balance, so a negative value spends; the result stops at 0, as with 30 and
// -50. An id without a balance changes nothing and raises no event.
void ProgressManager::UpdateCurrency(const std::string& idCurrent, float count) {
    PlayerCurrency* c = currentProfile.GetCurrency(idCurrent);
    if (!c) return;
    c->UpdateCurrency(count);
    OnUpdateCurrency.Raise();
    saveFlag = true;
}

// Stores the new amount as given, without the floor at 0 that UpdateCurrency applies.
void ProgressManager::SetCurrenccy(const std::string& idCurrent, float newAmmount) {
    PlayerCurrency* c = currentProfile.GetCurrency(idCurrent);
    if (!c) return;
    c->Ammount = newAmmount;
    saveFlag = true;
    OnUpdateCurrency.Raise();
}

bool ProgressManager::IsHaveItem(const std::string& idItem) const {
    const auto& inv = currentProfile.inventories;
    return std::find(inv.begin(), inv.end(), idItem) != inv.end();
}

// The id is recorded before the catalogue is asked, so an item the catalogue no longer has stays
// owned when a stored profile is merged. A vehicle also gets its own car record with default
// parts.
void ProgressManager::AddInventory(const std::string& idAdd) {
    if (IsHaveItem(idAdd)) return;
    currentProfile.inventories.push_back(idAdd);
    ShopItemManager* shop = ShopItemManager::Instance();
    const ItemData* item = shop ? shop->GetItem(idAdd) : nullptr;
    if (!item || item->ItemId.empty()) return;
    if (item->GroupId() == "Vehicle") {
        if (const auto* vehicle = dynamic_cast<const VehicleItemData*>(item))
            currentProfile.carCustomizes.emplace_back(*vehicle);
        else
            GT_CLOG_ERROR("vehicle item '" << idAdd << "' is not a VehicleItemData");
    }
    saveFlag = true;
}

namespace {
// The offer's item and first price, or null for an offer that lacks them (an authoring error).
const ShopPaymentOption* FirstOption(const ShopItemData* offer, const std::string& shopid) {
    // An unknown offer returns null quietly, while an incomplete one is reported.
    if (!offer) return nullptr;
    // The empty test has to come before front(), which needs at least one option.
    GT_FAIL_IF_V(!offer->ItemData || offer->Options.empty() || !offer->Options.front().CurrencyData, nullptr,
                 "ProgressManager: offer '" << shopid << "' has no item or no payment option");
    return &offer->Options.front();
}
}  // namespace

// Charges the first payment option of an offer. Each check comes before the charge, so a refused
// purchase costs nothing. With a balance of 100, a price of 30 leaves 70, and a price of exactly
// 100 is still accepted.
void ProgressManager::BuyItem(const std::string& shopid, bool& isItemPurchased) {
    isItemPurchased = false;
    ShopItemManager* shop = ShopItemManager::Instance();
    const ShopItemData* offer = shop ? shop->GetShopItem(shopid) : nullptr;
    const ShopPaymentOption* price = FirstOption(offer, shopid);
    if (!price) return;
    const std::string itemId = offer->ItemData->ItemId;
    if (IsHaveItem(itemId)) return;
    PlayerCurrency* balance = currentProfile.GetCurrency(price->CurrencyData->CurrencyId);
    if (!balance || balance->Ammount < static_cast<float>(price->Quantity)) return;
    balance->UpdateCurrency(-static_cast<float>(price->Quantity));
    // Subscribers run before AddInventory and so see the new balance but not yet the item.
    OnUpdateCurrency.Raise();
    saveFlag = true;
    AddInventory(itemId);
    isItemPurchased = true;
}

void ProgressManager::BuyPartItem(const std::string& shopid, bool& isItemPurchased) {
    isItemPurchased = false;
    // Part offers live in the car-part library; older catalogues kept them in the shop's.
    CarCustomizeItemManager* partShop = CarCustomizeItemManager::Instance();
    ShopItemManager* shop = ShopItemManager::Instance();
    const ShopItemData* offer = partShop ? partShop->GetShopItem(shopid) : nullptr;
    if (!offer && shop) offer = shop->GetShopItem(shopid);
    const ShopPaymentOption* price = FirstOption(offer, shopid);
    if (!price) return;
    const std::string itemId = offer->ItemData->ItemId;
    // AddToCarCustomize returns silently without a known part or a current car, so both are
    // checked before any money is taken.
    if (!CarPart(itemId) || !GetCurrentCar()) return;
    // Ownership is looked up on the current car, so a part bought for one car can be bought again
    // for another.
    if (IsHavePartItem(itemId)) return;
    PlayerCurrency* balance = currentProfile.GetCurrency(price->CurrencyData->CurrencyId);
    if (!balance || balance->Ammount < static_cast<float>(price->Quantity)) return;
    balance->UpdateCurrency(-static_cast<float>(price->Quantity));
    OnUpdateCurrency.Raise();
    saveFlag = true;
    AddToCarCustomize(itemId);
    isItemPurchased = true;
}

bool ProgressManager::PurchaseItem(const std::string& itemId, float cost, int ammo) {
    ShopItemManager* shop = ShopItemManager::Instance();
    const ItemData* item = shop ? shop->GetItem(itemId) : nullptr;
    GT_CFAIL_IF_V(!loaded_, false, "no profile loaded; '" << itemId << "' is not bought");
    GT_CFAIL_IF_V(!item, false, "the catalogue has no item '" << itemId << "'; nothing is bought");
    if (IsHaveItem(itemId)) {
        GT_CLOG_WARNING("'" << itemId << "' is owned already; nothing is charged");
        return false;
    }
    PlayerCurrency* balance = currentProfile.GetCurrency("COIN_TYPE");
    GT_CFAIL_IF_V(!balance, false, "the profile has no \"COIN_TYPE\"; '" << itemId << "' is not bought");
    // A negative cost would add coins when subtracted, so it is refused along with one above the
    // balance.
    if (cost < 0 || balance->Ammount < cost) return false;
    // Everything in memory first; subscribers of OnUpdateCurrency then see the whole purchase.
    balance->UpdateCurrency(-cost);
    AddInventory(itemId);
    if (ammo > 0) AddWeapon(itemId, ammo);
    WriteProfile();
    // AddInventory has set the flag; clearing it after the direct write spares LateUpdate a second
    // one.
    saveFlag = false;
    OnUpdateCurrency.Raise();
    return true;
}

bool ProgressManager::PurchaseAmmo(const std::string& weaponId, float price, int rounds, int carriedAmmo) {
    GT_CFAIL_IF_V(!loaded_, false, "no profile loaded; no ammunition for '" << weaponId << "' is bought");
    PlayerCurrency* balance = currentProfile.GetCurrency("COIN_TYPE");
    GT_CFAIL_IF_V(!balance, false, "the profile has no \"COIN_TYPE\"; no ammunition is bought");
    if (price < 0 || balance->Ammount < price) return false;
    balance->UpdateCurrency(-price);
    // The new total starts from the rounds the caller reports as carried, not from the stored
    // count: 12 carried and 30 bought store 42, whatever was stored before. Negative inputs count
    // as 0.
    UpdateWeapon(weaponId, std::max(carriedAmmo, 0) + std::max(rounds, 0));
    WriteProfile();
    saveFlag = false;
    OnUpdateCurrency.Raise();
    return true;
}

// Pays for a style and colour together and puts them on at once. The hair is not entered in the
// inventories, so buying the same style again, say in another colour, is charged again.
bool ProgressManager::PurchaseHair(const std::string& hairId, const std::string& colorId, float price) {
    GT_CFAIL_IF_V(!loaded_, false, "no profile loaded; hair '" << hairId << "' is not bought");
    PlayerCurrency* balance = currentProfile.GetCurrency("COIN_TYPE");
    GT_CFAIL_IF_V(!balance, false, "the profile has no \"COIN_TYPE\"; hair '" << hairId << "' is not bought");
    ShopItemManager* shop = ShopItemManager::Instance();
    const ItemData* item = shop ? shop->GetItem(hairId) : nullptr;
    GT_CFAIL_IF_V(!item, false, "hair '" << hairId << "' is not in the shop library; nothing is bought");
    if (price < 0 || balance->Ammount < price) return false;
    balance->UpdateCurrency(-price);
    // The worn hair is kept both in Customizes and in hairCustomize, so both are changed before
    // the write.
    if (PlayerCustomize* entry = currentProfile.GetPlayerCustomize(item->TypeId()))
        entry->Id = item->ItemId;
    else
        currentProfile.Customizes.emplace_back(item->TypeId(), item->ItemId);
    currentProfile.hairCustomize.UpdateHair(item->ItemId, colorId);
    WriteProfile();
    saveFlag = false;
    OnUpdateCurrency.Raise();
    return true;
}

// Puts an item on under its catalogue type, replacing the entry of that type or adding one if
// there is none. It writes at once, except during Convert, which puts the write off to its end.
void ProgressManager::UpdateCustomize(const std::string& id) {
    if (id.empty()) return;
    ShopItemManager* shop = ShopItemManager::Instance();
    const ItemData* item = shop ? shop->GetItem(id) : nullptr;
    if (!item) return;
    if (PlayerCustomize* entry = currentProfile.GetPlayerCustomize(item->TypeId()))
        entry->Id = item->ItemId;
    else
        currentProfile.Customizes.emplace_back(item->TypeId(), item->ItemId);
    WriteProfile();
}

// Takes the type from the caller and does not consult the catalogue, so any id is accepted. It
// changes an existing entry only and leaves the write to LateUpdate.
void ProgressManager::UpdateCustomize(const std::string& typeId, const std::string& id) {
    PlayerCustomize* entry = currentProfile.GetPlayerCustomize(typeId);
    if (!entry) return;
    entry->Id = id;
    saveFlag = true;
}

bool ProgressManager::ContainCustomize(const std::string& id) const {
    const auto& list = currentProfile.Customizes;
    return std::any_of(list.begin(), list.end(), [&](const PlayerCustomize& c) { return c.Id == id; });
}

void ProgressManager::UpdateHairCustomize(const std::string& id, const std::string& idColor) {
    currentProfile.hairCustomize.UpdateHair(id, idColor);
}

std::optional<std::string> ProgressManager::GetCurrentVehicleId() const {
    for (const auto& c : currentProfile.Customizes)
        if (c.TypeId == "Car") return c.Id;
    return std::nullopt;
}

// Joins two lists: the Car entry in Customizes names the chosen vehicle, and carCustomizes holds
// its parts. The result is null when the chosen id has no car record. It points into the vector,
// so adding a vehicle can invalidate it.
CarCustomize* ProgressManager::GetCurrentCar() {
    auto id = GetCurrentVehicleId();
    if (!id) return nullptr;
    for (auto& car : currentProfile.carCustomizes)
        if (car.Id == *id) return &car;
    return nullptr;
}

bool ProgressManager::TryGetGetCurrentCar(CarCustomize*& carCustomize) {
    carCustomize = GetCurrentCar();
    return carCustomize != nullptr;
}

const ItemData* ProgressManager::CarPart(const std::string& partId) const {
    CarCustomizeItemManager* parts = CarCustomizeItemManager::Instance();
    return parts ? parts->GetItem(partId) : nullptr;
}

void ProgressManager::UpdateCarCustomize(const std::string& partId) {
    const ItemData* part = CarPart(partId);
    CarCustomize* car = GetCurrentCar();
    if (!part || !car) return;
    // A part can only go into a slot the car already has for its type; otherwise the call changes
    // nothing.
    VehiclePart* fitted = car->TryGetCurrenPartbyType(part->TypeId());
    if (!fitted) return;
    fitted->id = part->ItemId;
    saveFlag = true;
}

void ProgressManager::UpdateCarCustomizetab(const std::string& tab) {
    CarCustomize* car = GetCurrentCar();
    VehiclePart* fitted = car ? car->TryGetCurrenPartbyType(tab) : nullptr;
    if (!fitted) return;
    // Only the id is emptied. The slot itself must stay, because UpdateCarCustomize fills existing
    // slots and does not add new ones.
    fitted->id.clear();
    saveFlag = true;
}

bool ProgressManager::IsPartEquip(const std::string& partId) {
    const ItemData* part = CarPart(partId);
    CarCustomize* car = GetCurrentCar();
    if (!part || !car) return false;
    const VehiclePart* fitted = car->TryGetCurrenPartbyType(part->TypeId());
    return fitted && fitted->id == partId;
}

// Makes the part owned by the current car without fitting it; UpdateCarCustomize does the fitting.
// A part already owned is not added twice.
void ProgressManager::AddToCarCustomize(const std::string& partId) {
    const ItemData* part = CarPart(partId);
    CarCustomize* car = GetCurrentCar();
    if (!part || !car) return;
    for (const auto& p : car->parts)
        if (p.id == part->ItemId) return;
    car->parts.emplace_back(part->TypeId(), part->ItemId);
    saveFlag = true;
}

bool ProgressManager::IsHavePartItem(const std::string& id) {
    const ItemData* part = CarPart(id);
    CarCustomize* car = GetCurrentCar();
    if (!part || !car) return false;
    return std::any_of(car->parts.begin(), car->parts.end(),
                       [&](const VehiclePart& p) { return p.id == part->ItemId; });
}

// Compares the id directly with the owned parts, whereas IsHavePartItem also needs the part to be
// in the car-part catalogue.
bool ProgressManager::ContainCarCustomize(const std::string& partId) {
    CarCustomize* car = GetCurrentCar();
    if (!car) return false;
    return std::any_of(car->parts.begin(), car->parts.end(),
                       [&](const VehiclePart& p) { return p.id == partId; });
}

void ProgressManager::UpdateWeaponEquip(const std::vector<std::string>& idweapons) {
    const std::vector<std::string> ids = idweapons;  // the caller may pass a view of WeaponEquip
    // The new list replaces the old one completely, so an empty one unequips everything. Ids the
    // catalogue does not know are left out.
    currentProfile.WeaponEquip.clear();
    ShopItemManager* shop = ShopItemManager::Instance();
    for (const auto& id : ids) {
        const ItemData* item = shop ? shop->GetItem(id) : nullptr;
        if (!item) continue;
        currentProfile.WeaponEquip.emplace_back(item->TypeId(), item->ItemId);
        // The 100 rounds are for a weapon without an entry; one that has an entry keeps its count,
        // even at 0.
        if (!currentProfile.HasWeaponInInventory(item->ItemId)) AddWeapon(item->ItemId, 100);
    }
    saveFlag = true;
}

// Adds to the rounds of a known weapon, so 100 stored and 30 given make 130; an unknown weapon
// starts with the given count.
void ProgressManager::AddWeapon(const std::string& idWeapon, int ammo) {
    if (WeaponIventory* w = TryGetWeaponAmmo(idWeapon)) {
        w->addAmmo(ammo);
        return;
    }
    currentProfile.weaponIventories.emplace_back(idWeapon, ammo);
    saveFlag = true;
}

// Sets the count instead of adding to it, creates the entry if needed, and marks the profile for
// saving in both cases.
void ProgressManager::UpdateWeapon(const std::string& idWeapon, int ammo) {
    if (WeaponIventory* w = TryGetWeaponAmmo(idWeapon))
        w->setAmmo(ammo);
    else
        currentProfile.weaponIventories.emplace_back(idWeapon, ammo);
    saveFlag = true;
}

void ProgressManager::SetWeaponInvent(const std::string& idWeapon, int ammo) {
    if (WeaponIventory* w = TryGetWeaponAmmo(idWeapon)) {
        w->setAmmo(ammo);
        return;
    }
    currentProfile.weaponIventories.emplace_back(idWeapon, ammo);
    saveFlag = true;
}

// Changes existing entries only, so an unknown weapon is ignored. The flag is not set; the new
// count is stored with the next profile write.
void ProgressManager::AddAmmo(const std::string& idweapon, int ammo) {
    for (auto& w : currentProfile.weaponIventories)
        if (w.WeaponId == idweapon) w.addAmmo(ammo);
}

void ProgressManager::SetAmmo(const std::string& idweapon, int ammo) {
    for (auto& w : currentProfile.weaponIventories)
        if (w.WeaponId == idweapon) w.setAmmo(ammo);
}

WeaponIventory* ProgressManager::TryGetWeaponAmmo(const std::string& idwp) {
    for (auto& w : currentProfile.weaponIventories)
        if (w.WeaponId == idwp) return &w;
    return nullptr;
}

// The id list is what gets stored and the tree is what gives the counts, so both must change
// together. Clicking the same id again alters neither. The event comes last so that badges reading
// the tree find the new counts.
void ProgressManager::ClickNotification(const std::string& id) {
    notificationClicked.ClickedCallback(id);
    playerNotification.CheckNoti(id);
    SaveNotification();
    OnUpdateNotiUI.Raise();
}

// Undoes a click in both places, which makes the badge new again and raises its ancestors' counts
// unless it is intermediary.
void ProgressManager::RegisterNotification(const std::string& idNoti) {
    notificationClicked.RemoveClicked(idNoti);
    playerNotification.RegisterNoti(idNoti);
    SaveNotification();
    OnUpdateNotiUI.Raise();
}
