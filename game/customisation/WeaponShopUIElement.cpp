/*
 * Runs the weapon shop screen: it builds tabs, cells and equip slots once, then reuses the cells
 * for each page. Choosing a tab filters the records into databyGroup, picks a page and fills the
 * cells, which ends in selecting the clicked weapon again. That id, iditemclicked, is the state
 * shared by the selection, price, stats and buttons. Buying and equipping change the records and
 * slots here and raise events for other code to act on.
 */
#include "game/customisation/WeaponShopUIElement.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

GT_DEFINE_TYPE(WeaponShopUIElement, "WeaponShopUIElement") {
    t.Field("maxItemInGrid", &WeaponShopUIElement::maxItemInGrid)
        .Field("itemTemplate", &WeaponShopUIElement::itemTemplate)
        .Field("tabTemplate", &WeaponShopUIElement::tabTemplate)
        .Field("itemHolder", &WeaponShopUIElement::itemHolder)
        .Field("tabHolder", &WeaponShopUIElement::tabHolder)
        .Field("switchPageUI", &WeaponShopUIElement::switchPageUI)
        .Field("weaponStartsUI", &WeaponShopUIElement::weaponStartsUI)
        .Field("buyBtn", &WeaponShopUIElement::buyBtn)
        .Field("equipBtn", &WeaponShopUIElement::equipBtn)
        .Field("removeBtn", &WeaponShopUIElement::removeBtn)
        .Field("closeBtn", &WeaponShopUIElement::closeBtn)
        .Field("CoinUI", &WeaponShopUIElement::CoinUI)
        .Field("itemsequip", &WeaponShopUIElement::itemsequip);
}

void WeaponShopUIElement::Initialize(ItemRecords weapons, const std::vector<ItemSelect>& equips,
                                     const std::vector<TabUIData>& tabs, std::vector<WeaponStart> stats) {
    // Must come before the slots are built, since they look up their records here. The searches
    // dereference each record unchecked, so the list must hold no null entries.
    CurrentData = std::move(weapons);
    weaponStarts = std::move(stats);
    for (size_t i = 0; i < tabs.size(); ++i) {
        engine::GameObject* go = engine::Instantiate(tabTemplate, tabHolder.Get());
        CarTabUI* tab = go ? go->GetComponent<CarTabUI>() : nullptr;
        if (!tab) {
            GT_CLOG_ERROR("the tab template '" << tabTemplate.address << "' gives no CarTabUI");
            // The same template serves each tab, so one failure ends the loop instead of logging
            // the same error again.
            break;
        }
        tab->Init(tabs[i], static_cast<int>(i));
        tab->OnClickEvt.Add(this, &WeaponShopUIElement::OnSelectTab);
        tabs_.push_back(tab);
    }
    for (int i = 0; i < maxItemInGrid; ++i) {
        engine::GameObject* go = engine::Instantiate(itemTemplate, itemHolder.Get());
        ShopItemUIElement* cell = go ? go->GetComponent<ShopItemUIElement>() : nullptr;
        if (!cell) {
            GT_CLOG_ERROR("the cell template '" << itemTemplate.address << "' gives no ShopItemUIElement");
            break;
        }
        cell->OnClickEvt.Add(this, &WeaponShopUIElement::ConvertSelectItem);
        currentItem_.push_back(cell);
    }
    for (size_t i = 0; i < itemsequip.size(); ++i) {
        EquipUIElement* slot = itemsequip[i].Get();
        if (!slot) continue;
        slot->Initialize();
        slot->OnClick.Add(this, &WeaponShopUIElement::ClickItemEquip);
        // Selecting a weapon in the grid reaches each slot through this event, which lets a slot
        // react to its own weapon being chosen.
        OnClickItemEquipEvt.Add(slot, &EquipUIElement::ClickCallback);
        if (i < equips.size()) {
            // A stored weapon the shop no longer lists keeps its slot and is written back.
            if (equips[i].HasId() && !GetItemUiElementData(*equips[i].id))
                GT_CLOG_WARNING("the equipped weapon '" << *equips[i].id << "' is not on sale; its slot keeps it");
            slot->Initialize(equips[i].id ? GetItemUiElementData(*equips[i].id) : nullptr, static_cast<int>(i));
            currenSelects_.push_back(equips[i]);
        } else {
            // AddItemEquip fills only entries that already exist, so a slot with no stored weapon
            // needs an empty one.
            currenSelects_.emplace_back();
        }
    }
    if (SwitchPageUIElement* pages = switchPageUI.Get()) {
        pages->Initialized();
        pages->OnNextBtnClickEvt.Add(this, &WeaponShopUIElement::OnNextButtonClicked);
        pages->OnPreviousBtnClickEvt.Add(this, &WeaponShopUIElement::OnPreviousButtonClicked);
    }
    OnOpenEvt.Add(this, &WeaponShopUIElement::OpenShop);
    equipBtn.ClickButton([this] { OnEquip(); });
    removeBtn.ClickButton([this] { OnRemoveEquip(); });
    buyBtn.Initialize([this] { OnBuyBtnClicked(); });
    closeBtn.ClickButton([this] { Close(); });
    // The currency is captured here, so replacing CoinUI.currencyData later does not change what
    // the button raises. With no currency it raises an empty id.
    std::shared_ptr<CurrencyData> currency = CoinUI.currencyData;
    CoinUI.BtnAdd.ClickButton([this, currency] { OnAddCurrency.Raise(currency ? currency->CurrencyId : std::string()); });
    // On a first call nothing has been clicked, so filling the grid also hides the stat panel; the
    // maxima set on the next line are not needed before that.
    OnSelectTab(tabs_.empty() ? std::string() : tabs_.front()->TabData().Id());
    if (WeaponStartsUI* panel = weaponStartsUI.Get()) panel->DummyStart = WeaponStartsUI::Reference();
}

void WeaponShopUIElement::OpenShop() {
    OnSelectTab(tabs_.empty() ? std::string() : tabs_.front()->TabData().Id());
}

// Gives the last page counted from 0. With 4 cells, 8 weapons give (8 - 1) / 4 = 1 and 9 weapons
// give 2; an empty tab gives 0.
int WeaponShopUIElement::MaxPage() const {
    if (databyGroup.empty() || maxItemInGrid <= 0) return 0;
    return (static_cast<int>(databyGroup.size()) - 1) / maxItemInGrid;
}

// Hands out the shared record itself, not a copy, so a change to its IsBought or IsEquip is seen
// by each holder.
std::shared_ptr<ItemUIElementData> WeaponShopUIElement::GetItemUiElementData(const std::string& id) const {
    for (const auto& d : CurrentData)
        if (d->Id() == id) return d;
    return nullptr;
}

bool WeaponShopUIElement::TryGetWeaponStart(const std::string& id, WeaponStart& out) const {
    for (const WeaponStart& s : weaponStarts)
        if (s.id && *s.id == id) {
            out = s;
            return true;
        }
    // Clears the output on a miss, so a caller reusing the variable does not see the previous
    // weapon's stats.
    out = WeaponStart{};
    return false;
}

bool WeaponShopUIElement::CheckEquip(const std::string& id) const {
    return std::any_of(currenSelects_.begin(), currenSelects_.end(),
                       [&](const ItemSelect& s) { return s.id && *s.id == id; });
}

// Gives null when nothing is clicked or no cell holds the clicked weapon; the buy, equip and
// remove handlers then do nothing.
ShopItemUIElement* WeaponShopUIElement::TryGetItemSelected() const {
    if (!iditemclicked) return nullptr;
    for (ShopItemUIElement* cell : currentItem_)
        if (cell->Data() && cell->Data()->Id() == *iditemclicked) return cell;
    return nullptr;
}

// Rebuilds the group for one tab and opens the page with the clicked weapon, or page 0 if that
// weapon is not in the tab. An id that matches no record leaves the group empty and hides the
// cells.
void WeaponShopUIElement::OnSelectTab(const std::string& typeId) {
    for (CarTabUI* tab : tabs_) tab->SetIsSelected(false);
    for (CarTabUI* tab : tabs_)
        if (tab->TabData().Id() == typeId) tab->SetIsSelected(true);
    idCurrenttab = typeId;
    databyGroup.clear();
    for (const auto& d : CurrentData)
        if (d->TabId() == typeId) databyGroup.push_back(d);
    int index = 0;
    if (iditemclicked)
        for (size_t i = 0; i < databyGroup.size(); ++i)
            if (databyGroup[i]->Id() == *iditemclicked) {
                index = static_cast<int>(i);
                break;
            }
    // The clicked weapon at index 6 with 4 cells opens page 6 / 4 = 1. The lower bound of 1
    // prevents a division by zero.
    _page = index / std::max(maxItemInGrid, 1);
    SetActiveFilterItem();
    // SetActiveFilterItem returns early when there are no cells, so the page buttons are also set
    // here.
    SetPageButtons();
}

void WeaponShopUIElement::SetPageButtons() const {
    if (SwitchPageUIElement* pages = switchPageUI.Get()) pages->SetActiveSwitchPageBtn(_page, MaxPage());
}

void WeaponShopUIElement::OnNextButtonClicked() {
    // Stops at the last page instead of wrapping round; the previous button stops at 0 in the same
    // way.
    _page = std::min(_page + 1, MaxPage());
    SetActiveFilterItem();
}

void WeaponShopUIElement::OnPreviousButtonClicked() {
    _page = std::max(_page - 1, 0);
    SetActiveFilterItem();
}

void WeaponShopUIElement::SetActiveFilterItem() {
    maxitem = 0;
    if (currentItem_.empty()) return;
    for (int c = 0; c < maxItemInGrid && c < static_cast<int>(currentItem_.size()); ++c) {
        // On page 1 with 4 cells, cell 2 shows record 1 * 4 + 2 = 6. Cells past the end of the
        // group are hidden.
        const size_t i = static_cast<size_t>(_page * maxItemInGrid + c);
        ShopItemUIElement* cell = currentItem_[static_cast<size_t>(c)];
        const bool shown = i < databyGroup.size();
        cell->GetGameObject().SetActive(shown);
        if (!shown) continue;
        ++maxitem;
        cell->Initialized(databyGroup[i]);
    }
    SetPageButtons();
    // The cells now hold other records, so the highlight has to be worked out again. This also
    // raises the selection events on a page turn, not just on a click.
    OnSelectItem(iditemclicked);
    SetActiveOfAllBtn();
}

void WeaponShopUIElement::ConvertSelectItem(ItemUIElement* cell) {
    if (!cell || !cell->Data()) return;
    iditemclicked = cell->Data()->Id();
    OnSelectItem(iditemclicked);
}

void WeaponShopUIElement::ClickItemEquip(const std::string& id) {
    // Stored before OnSelectTab, which reads it to find the page. A weapon that is not on sale has
    // no record, so the tab stays as it is.
    iditemclicked = id;
    if (std::shared_ptr<ItemUIElementData> record = GetItemUiElementData(id)) OnSelectTab(record->TabId());
    OnSelectItem(id);
}

// Highlights the weapon and shows its price and stats. The caller must already have stored the
// same id in iditemclicked, because the cell is found through that member while the stats are
// found through the argument.
void WeaponShopUIElement::OnSelectItem(const std::optional<std::string>& id) {
    for (ShopItemUIElement* cell : currentItem_) cell->SetIsSelected(id && cell->Data() && cell->Data()->Id() == *id);
    if (!id) {
        OnSelectBtnEvt.Raise("No_WEAPON");
        // The attack of -1 tells the panel to hide itself.
        if (WeaponStartsUI* panel = weaponStartsUI.Get()) panel->ShowStartWeapon(std::nullopt, -1, 0, 0, 0, 0);
        SetActiveOfAllBtn();
        return;
    }
    ShopItemUIElement* cell = TryGetItemSelected();
    // With no cell for the weapon, price and stats stay as they were and no event is raised.
    if (!cell) return;
    buyBtn.SetCost(cell->Data()->ItemCost);
    WeaponStart stat;
    if (TryGetWeaponStart(*id, stat)) {
        if (WeaponStartsUI* panel = weaponStartsUI.Get())
            panel->ShowStartWeapon(stat.id, stat.Atk, stat.AtkRate, stat.RechargeRate, stat.AttackDistance, stat.MagSize);
    } else {
        GT_CLOG_DEBUG("no stat record for '" << *id << "'; the stat panel stays as it was");
    }
    SetActiveOfAllBtn();
    // The argument is often iditemclicked itself, passed by reference. The copy keeps both events
    // on the same weapon if a listener selects another one.
    const std::string chosen = *id;
    OnSelectBtnEvt.Raise(chosen);
    OnClickItemEquipEvt.Raise(chosen);
}

// Offers buy for a weapon not yet bought, equip for one bought but in no slot, and remove for one
// in a slot; with nothing selected, none of the three. Whether it is equipped comes from
// currenSelects_, not from the record's IsEquip.
void WeaponShopUIElement::SetActiveOfAllBtn() {
    ShopItemUIElement* cell = TryGetItemSelected();
    ItemUIElementData* data = cell ? cell->Data() : nullptr;
    const bool equipped = data && CheckEquip(data->Id());
    buyBtn.SetActive(data && !data->IsBought);
    equipBtn.SetActiveBtn(data && data->IsBought && !equipped);
    removeBtn.SetActiveBtn(equipped);
}

void WeaponShopUIElement::OnBuyBtnClicked() {
    ShopItemUIElement* cell = TryGetItemSelected();
    if (!cell) return;
    // Compares with the balance shown on screen; a price equal to it passes, so 500 coins buy a
    // weapon costing 500.
    if (cell->Data()->ItemCost > static_cast<float>(CurrentPlayerMoney())) return;
    // Marked before the event, so a listener that cannot complete the sale can call PurchaseFailed
    // from inside it. The button update at the end then shows the final result.
    cell->SetIsBought(true);
    const std::string id = cell->Data()->Id();
    OnBuyBtnEvt.Raise(id, cell->Data()->ItemCost);
    SetActiveOfAllBtn();
}

// Resets the record as well as any cell showing it, because the weapon may not be on the current
// page. The buttons are not refreshed here; OnBuyBtnClicked does that after its event.
void WeaponShopUIElement::PurchaseFailed(const std::string& id) {
    for (const auto& d : CurrentData)
        if (d->Id() == id) d->IsBought = false;
    for (ShopItemUIElement* cell : currentItem_)
        if (cell->Data() && cell->Data()->Id() == id) cell->SetIsBought(false);
}

// Puts the weapon into the first entry without an id and redraws the slot at the same index. If no
// entry is free, nothing changes.
void WeaponShopUIElement::AddItemEquip(const ItemUIElementData& data) {
    for (size_t i = 0; i < currenSelects_.size(); ++i) {
        if (currenSelects_[i].HasId()) continue;
        currenSelects_[i] = ItemSelect(data.Id(), data.TabId());
        if (i < itemsequip.size())
            if (EquipUIElement* slot = itemsequip[i].Get()) {
                slot->Initialize(GetItemUiElementData(data.Id()), static_cast<int>(i));
                // The selection event went out before this slot held the weapon, so the slot gets
                // the callback again with its new id.
                slot->ClickCallback(data.Id());
            }
        return;
    }
}

void WeaponShopUIElement::OnEquip() {
    ShopItemUIElement* cell = TryGetItemSelected();
    if (!cell) return;
    cell->Data()->IsEquip = true;
    AddItemEquip(*cell->Data());
    const std::string id = cell->Data()->Id();
    OnEquipItem.Raise(id);
    SetActiveOfAllBtn();
}

void WeaponShopUIElement::OnRemoveEquip() {
    ShopItemUIElement* cell = TryGetItemSelected();
    if (!cell) return;
    cell->Data()->IsEquip = false;
    for (size_t i = 0; i < currenSelects_.size(); ++i) {
        if (!(currenSelects_[i].id && *currenSelects_[i].id == *iditemclicked)) continue;
        if (i < itemsequip.size())
            if (EquipUIElement* slot = itemsequip[i].Get()) slot->RemoveEquip();
        // Blanks the entry instead of erasing it, which keeps the later entries at their slot
        // indexes. No event is raised; other code sees the removal through CurrenSelects.
        currenSelects_[i] = ItemSelect(std::string(), std::string());
        break;
    }
    SetActiveOfAllBtn();
}

// Applies a result decided elsewhere to the selected weapon: true marks it bought, false equips
// it. Unlike OnEquip, it does not raise OnEquipItem.
void WeaponShopUIElement::UpdateUIShop(bool bought) {
    ShopItemUIElement* cell = TryGetItemSelected();
    if (!cell) return;
    if (bought) {
        cell->SetIsBought(true);
    } else {
        cell->Data()->IsEquip = true;
        AddItemEquip(*cell->Data());
    }
    SetActiveOfAllBtn();
}

void WeaponShopUIElement::DefaultBtnEvt() {
    OnSetDefaultEvt.Raise();
    SetActiveOfAllBtn();
}
