/*
 * Connects the three garage shop screens with the shop catalogue, the player's profile and the
 * show room. Initialize looks up both managers, subscribes to the screens' events and fills the
 * screens with records made by Cells and Tabs. From then on control comes back through those
 * events: selections are relayed as OnSelectUICusomization, while purchases and clothes or vehicle
 * equips go to ProgressManager first and are announced afterwards. The screens work on their own
 * records, so a refused purchase has to be reported back with PurchaseFailed.
 */
#include "game/customisation/ShopUIContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/customisation/ShowRoomController.h"

GT_DEFINE_TYPE(ShopUIContext, "ShopUIContext") {
    t.Field("shopUIElement", &ShopUIContext::shopUIElement)
        .Field("ShopVehicleElement", &ShopUIContext::ShopVehicleElement)
        .Field("weaponShopUIElement", &ShopUIContext::weaponShopUIElement)
        .Field("ClothesGroup", &ShopUIContext::ClothesGroup)
        .Field("VehicleGroup", &ShopUIContext::VehicleGroup)
        .Field("WeaponGroup", &ShopUIContext::WeaponGroup);
}

namespace {
using Camera = ShowRoomController::CameraProfileEnum;

void RaiseCamera(Camera profile) {
    ShowRoomController::LoadCamera.Raise(profile);
}

const std::string& GroupId(const std::shared_ptr<GroupData>& group) {
    // Static because a reference is returned; a missing group reads as an empty id.
    static const std::string none;
    return group ? group->ID : none;
}

// Hidden without the screen's close event, which belongs to the screen's own close button.
void Hide(BaseUIElement* screen) {
    if (screen) screen->GetGameObject().SetActive(false);
}
}  // namespace

ItemRecords ShopUIContext::Cells(const std::shared_ptr<GroupData>& group) const {
    ItemRecords cells;
    ShopItemManager* shop = _itemManager.Get();
    if (!shop || !group) return cells;
    for (const auto& offer : shop->GetShopItemByGroup(group->ID)) {
        if (!offer) continue;
        // The order of the tests matters: front() may be called only once the list is known not to
        // be empty.
        if (!offer->ItemData || offer->Options.empty() || !offer->Options.front().CurrencyData) {
            GT_CLOG_ERROR("the offer '" << offer->Id << "' has no item or no payment option; it is not listed");
            continue;
        }
        auto cell = std::make_shared<ItemUIElementData>(*offer);
        ProgressManager* progress = _progressManager.Get();
        // Ownership and equip state are a snapshot taken now; ShopUIElement changes the flags in
        // its records itself after a buy or an equip.
        cell->IsBought = progress && progress->IsHaveItem(cell->Id());
        cell->IsEquip = progress && progress->ContainCustomize(cell->Id());
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<TabUIData> ShopUIContext::Tabs(const std::shared_ptr<GroupData>& group) const {
    std::vector<TabUIData> tabs;
    ShopItemManager* shop = _itemManager.Get();
    if (!shop || !group) return tabs;
    for (const auto& type : shop->GetTypeByGroup(group->ID)) tabs.emplace_back(type);
    return tabs;
}

void ShopUIContext::Initialize() {
    if (initialized_) return;
    // Set before the managers are checked, so a second call returns at once whatever the outcome
    // of the first, and no handler is added twice.
    initialized_ = true;
    _itemManager = ShopItemManager::Instance();
    _progressManager = ProgressManager::Instance();
    GT_CFAIL_IF(!_itemManager || !_progressManager, "no shop catalogue or progress manager; the shops stay empty");
    _progressManager->OnUpdateCurrency.Add(this, &ShopUIContext::UpdateCurrency);
    UpdateCurrency();

    if (ShopUIElement* clothes = shopUIElement.Get()) {
        // Handlers go on before clothes->Initialize, because that call already selects the first
        // tab and raises OnSelectUICustomizationEvt.
        clothes->OnSelectUICustomizationEvt.Add(this, &ShopUIContext::OnSelectClotherEvt);
        clothes->OnEquipUICustomizationEvt.Add(this, &ShopUIContext::OnEquipClotherEvt);
        clothes->OnBuyUICustomizationEvt.Add(this, &ShopUIContext::OnItemBought);
        clothes->OnCloseEvt.Add(this, &ShopUIContext::OnShopClothesClose);
        const std::vector<TabUIData> tabs = Tabs(ClothesGroup);
        clothes->Initialize(Cells(ClothesGroup), GetdSelect(tabs), tabs);
    }
    if (ShopCarUIElement* vehicles = ShopVehicleElement.Get()) {
        vehicles->OnSelectItemEvt.Add(this, &ShopUIContext::OnSelectEvt);
        vehicles->OnBuyItemEvt.Add(this, &ShopUIContext::OnVehicleBought);
        vehicles->OnSaveItemEvt.Add(this, &ShopUIContext::OnEquipEvt);
        vehicles->Initialize(Cells(VehicleGroup), Tabs(VehicleGroup));
    }
    if (WeaponShopUIElement* weapons = weaponShopUIElement.Get()) {
        weapons->OnSelectBtnEvt.Add(this, &ShopUIContext::OnSelectEvt);
        // One handler: the debit, the weapon and its rounds are one profile operation.
        weapons->OnBuyBtnEvt.Add(this, &ShopUIContext::BoughtWeapon);
        weapons->OnEquipItem.Add(this, &ShopUIContext::OnEquipCallback);
        weapons->OnCloseEvt.Add(this, &ShopUIContext::OnShopWeaponClose);
        ItemRecords cells = Cells(WeaponGroup);
        std::vector<WeaponStart> stats;
        for (const auto& cell : cells) {
            WeaponStart stat;
            const WeaponData* data = nullptr;
            if (_itemManager->TryGetWeaponData(cell->Id(), data)) {
                stat = WeaponStart{cell->Id(), data->DmgPerAttack, data->AtkRate, data->RechargeRate,
                                   data->AttackDistance, static_cast<float>(data->MagSize)};
            } else {
                GT_CLOG_WARNING("the weapon library has no stats for '" << cell->Id() << "'; its stat panel stays");
            }
            // Pushed even without library data, so stats[i] keeps belonging to cells[i]; skipping
            // one would shift the figures of the weapons after it.
            stats.push_back(stat);
        }
        std::vector<ItemSelect> equips;
        for (const PlayerCustomize& e : _progressManager->GetWeaponEquip()) equips.emplace_back(e.Id, e.TypeId);
        weapons->Initialize(std::move(cells), equips, Tabs(WeaponGroup), std::move(stats));
    }
    // The stage shows the player's own outfit and car, not whichever item a screen listed last.
    for (const PlayerCustomize& entry : _progressManager->CurrentProfile().Customizes)
        if (!entry.Id.empty()) OnSelectUICusomization.Raise(entry.Id);
    OnSelectUICusomization.Raise("No_WEAPON");
}

void ShopUIContext::OnDestroy() {
    if (ProgressManager* progress = _progressManager.Get())
        progress->OnUpdateCurrency.Remove(this, &ShopUIContext::UpdateCurrency);
}

// Writes each screen's balance into its coin widget. ShopUIElement reads that text back when it
// checks whether an item is affordable, so this also affects what can be bought there.
void ShopUIContext::UpdateCurrency() {
    ProgressManager* progress = _progressManager.Get();
    if (!progress) return;
    auto show = [&](const CurrencyUI& widget, const char* screen) {
        const std::string id = widget.currencyData ? widget.currencyData->CurrencyId : std::string();
        const PlayerCurrency* balance = progress->CurrentProfile().GetCurrency(id);
        if (!balance && !warnedCurrency_) GT_CLOG_WARNING("the " << screen << " coin widget's currency '" << id << "' is not in the profile; it shows 0");
        widget.ShowCount(balance ? balance->Ammount : 0.0f);
        return balance != nullptr;
    };
    bool allFound = true;
    // &= on the call's result does not short-circuit, so a currency missing on one screen still
    // leaves the others refreshed.
    if (ShopUIElement* s = shopUIElement.Get()) allFound &= show(s->CoinUI, "clothes");
    if (ShopCarUIElement* s = ShopVehicleElement.Get()) allFound &= show(s->CoinUI, "vehicle");
    if (WeaponShopUIElement* s = weaponShopUIElement.Get()) allFound &= show(s->CoinUI, "weapon");
    // Set only after the three widgets were tried: if two currencies are missing, the first update
    // logs both and later ones log none.
    if (!allFound) warnedCurrency_ = true;
}

std::vector<ItemSelect> ShopUIContext::GetdSelect(const std::vector<TabUIData>& tabs) const {
    std::vector<ItemSelect> out;
    ProgressManager* progress = _progressManager.Get();
    for (const TabUIData& tab : tabs) {
        // One entry per tab, even with nothing equipped: ShopUIElement::OnItemSelected only
        // overwrites existing entries, so a tab without one could not remember a choice.
        ItemSelect select(std::nullopt, tab.Id());
        // When several profile entries share the type, the last one wins.
        if (progress)
            for (const PlayerCustomize& entry : progress->CurrentProfile().Customizes)
                if (entry.TypeId == tab.Id()) select.id = entry.Id;
        out.push_back(std::move(select));
    }
    return out;
}

void ShopUIContext::OpenShop(const std::string& idshop) {
    if (idshop == GroupId(ClothesGroup)) OpenShopClothes();
    if (idshop == GroupId(VehicleGroup)) OpenShopVehicle();
    if (idshop == GroupId(WeaponGroup)) OpenShopWeapon();
}

void ShopUIContext::OpenShopClothes() {
    ShopUIElement* clothes = shopUIElement.Get();
    if (!clothes) return;
    clothes->Open();
    // Replaces what was remembered from the last visit with the profile's equips, so items that
    // were only tried on are dropped.
    clothes->UpdateItemSelect(GetdSelect(Tabs(ClothesGroup)));
    RaiseCamera(Camera::FOCUS_CHARACTER);
}

void ShopUIContext::OpenShopVehicle() {
    if (ShopCarUIElement* vehicles = ShopVehicleElement.Get()) vehicles->Open();
    RaiseCamera(Camera::FOCUS_VEHICLE);
}

void ShopUIContext::OpenShopWeapon() {
    if (WeaponShopUIElement* weapons = weaponShopUIElement.Get()) weapons->Open();
    RaiseCamera(Camera::FOCUS_CHARACTER_WEAPON);
}

void ShopUIContext::CloseShopClothes() {
    Hide(shopUIElement.Get());
    RaiseCamera(Camera::OVERVIEW);
}

void ShopUIContext::CloseShopWeapon() {
    Hide(weaponShopUIElement.Get());
    RaiseCamera(Camera::OVERVIEW);
}

void ShopUIContext::CloseShopVehicle() {
    Hide(ShopVehicleElement.Get());
    RaiseCamera(Camera::OVERVIEW);
    // The preview goes back to the selected car.
    if (ProgressManager* progress = _progressManager.Get())
        if (auto car = progress->GetCurrentVehicleId(); car && !car->empty()) OnSelectUICusomization.Raise(*car);
}

// The event belongs to the vehicle screen, so the pointer is good only while that screen lives;
// null means there is no such screen.
engine::Event<const std::string&>* ShopUIContext::OnCustomizeItemEvt() {
    ShopCarUIElement* vehicles = ShopVehicleElement.Get();
    return vehicles ? &vehicles->OnCustomizeItemEvt : nullptr;
}

// No selection arrives as nullopt and is passed on as an empty id, which stands for no item.
void ShopUIContext::OnSelectClotherEvt(const std::optional<std::string>& id) {
    OnSelectUICusomization.Raise(id.value_or(std::string()));
}

void ShopUIContext::OnSelectEvt(const std::string& id) {
    OnSelectUICusomization.Raise(id);
}

// Returns whether the item is owned afterwards, not whether a payment was made. Buying something
// owned already can be refused and still give true, without raising OnBuyUICustomizatiom; the
// callers use PurchaseFailed only on false.
bool ShopUIContext::Purchase(const std::string& id, float cost, int ammo) {
    ProgressManager* progress = _progressManager.Get();
    if (!progress) return false;
    if (progress->PurchaseItem(id, cost, ammo)) {
        OnBuyUICustomizatiom.Raise(id);
        return true;
    }
    // A refused purchase of something owned already leaves the owned mark as it was.
    return progress->IsHaveItem(id);
}

void ShopUIContext::OnItemBought(const std::string& id, float cost) {
    if (Purchase(id, cost, 0)) return;
    if (ShopUIElement* clothes = shopUIElement.Get()) clothes->PurchaseFailed(id);
}

void ShopUIContext::OnVehicleBought(const std::string& id, float cost) {
    if (Purchase(id, cost, 0)) return;
    if (ShopCarUIElement* vehicles = ShopVehicleElement.Get()) vehicles->PurchaseFailed(id);
}

void ShopUIContext::BoughtWeapon(const std::string& id, float cost) {
    // Weapons pass 100 as the ammo argument, where clothes and vehicles pass 0.
    if (Purchase(id, cost, 100)) return;
    if (WeaponShopUIElement* weapons = weaponShopUIElement.Get()) weapons->PurchaseFailed(id);
}

void ShopUIContext::OnEquipClotherEvt(const std::string& id) {
    if (ProgressManager* progress = _progressManager.Get()) {
        // Has to come before the equip: the other way round, the empty Outfit value would be
        // written after an outfit just put on. ShopUIElement::ClearEquipMarks drops the Outfit
        // marks in the same way.
        progress->UpdateCustomize("Outfit", "");
        progress->UpdateCustomize(id);
    }
    OnEquipUICustomization.Raise(id);
}

void ShopUIContext::OnEquipEvt(const std::string& id) {
    if (ProgressManager* progress = _progressManager.Get()) progress->UpdateCustomize(id);
    OnEquipUICustomization.Raise(id);
}

// Only announces the choice; the weapons reach the profile together in OnShopWeaponClose.
void ShopUIContext::OnEquipCallback(const std::string& id) {
    OnEquipUICustomization.Raise(id);
}

// Ends the try-on: raising the profile's items again previews what is equipped instead of what was
// last selected.
void ShopUIContext::OnShopClothesClose() {
    ProgressManager* progress = _progressManager.Get();
    if (!progress) return;
    // A copy, so the loop stays valid if a listener changes the profile's list while the event is
    // being raised.
    const std::vector<PlayerCustomize> entries = progress->CurrentProfile().Customizes;
    for (const PlayerCustomize& entry : entries) OnSelectUICusomization.Raise(entry.Id);
}

void ShopUIContext::OnShopWeaponClose() {
    WeaponShopUIElement* weapons = weaponShopUIElement.Get();
    ProgressManager* progress = _progressManager.Get();
    if (weapons && progress) {
        std::vector<std::string> ids;
        // An empty slot is sent as an empty id instead of being left out, so the ids keep the
        // order of the slots.
        for (const ItemSelect& s : weapons->CurrenSelects()) ids.push_back(s.HasId() ? *s.id : std::string());
        progress->UpdateWeaponEquip(ids);
    }
    OnSelectUICusomization.Raise("No_WEAPON");
}

std::string ShopUIContext::OpenScreen() const {
    // Asks the whole hierarchy, so a screen under a hidden parent does not count as open. If
    // several are active, the first in this order is named.
    auto open = [](const BaseUIElement* s) { return s && s->GetGameObject().ActiveInHierarchy(); };
    if (open(shopUIElement.Get())) return "Clothes";
    if (open(ShopVehicleElement.Get())) return "Vehicle";
    if (open(weaponShopUIElement.Get())) return "Weapon";
    return "";
}
