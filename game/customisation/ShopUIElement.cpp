/*
 * Runs the clothes shop screen: tabs filter the full record list into databyGroup, and a fixed
 * pool of cells shows one page of it. The choice is kept as an id per tab in currentIdSelect_, and
 * RememberedCell turns that id back into a cell for the buy, equip and button code. The filtered
 * list shares its records with the full one, so a flag changed through either shows in both.
 * Initialize must come first, since it builds the tabs and cells.
 */
#include "game/customisation/ShopUIElement.h"

#include <algorithm>
#include <charconv>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

GT_DEFINE_TYPE(ShopUIElement, "ShopUIElement") {
    t.Field("maxItemInGrid", &ShopUIElement::maxItemInGrid)
        .Field("tabGroup", &ShopUIElement::tabGroup)
        .Field("itemGroup", &ShopUIElement::itemGroup)
        .Field("tabTemplate", &ShopUIElement::tabTemplate)
        .Field("itemTemplate", &ShopUIElement::itemTemplate)
        .Field("switchPage", &ShopUIElement::switchPage)
        .Field("equipBtn", &ShopUIElement::equipBtn)
        .Field("buyBtn", &ShopUIElement::buyBtn)
        .Field("BtnBack", &ShopUIElement::BtnBack)
        .Field("CoinUI", &ShopUIElement::CoinUI);
}

int ShownCoins(const CurrencyUI& coins) {
    engine::Text* text = coins.textCount.Get();
    if (!text) return 0;
    const std::string& s = text->GetText();
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Parsing must also reach the end of the text: "250" gives 250, but "1 250" stops after the 1
    // and gives 0.
    return ec == std::errc() && end == s.data() + s.size() ? value : 0;
}

namespace {
// The copy's component of type T, or null (logged) when the template lacks it.
template <class T>
T* Copy(const engine::TemplateRef& tmpl, engine::Transform* parent, const char* what) {
    engine::GameObject* go = engine::Instantiate(tmpl, parent);
    T* c = go ? go->GetComponent<T>() : nullptr;
    if (go && !c) GT_LOG_ERROR("shop: the " << what << " template '" << tmpl.address << "' has no " << T::StaticType().Name());
    return c;
}
}  // namespace

void ShopUIElement::Initialize(ItemRecords cells, std::vector<ItemSelect> selections, const std::vector<TabUIData>& tabs) {
    datas = std::move(cells);
    for (const TabUIData& record : tabs) {
        ShopTabUI* tab = Copy<ShopTabUI>(tabTemplate, tabGroup.Get(), "tab");
        if (!tab) continue;
        tab->Initialize(record);
        tab->OnClickEvt.Add(this, &ShopUIElement::OnShopTabSelected);
        tabs_.push_back(tab);
    }
    for (int i = 0; i < maxItemInGrid; ++i) {
        ShopItemUIElement* cell = Copy<ShopItemUIElement>(itemTemplate, itemGroup.Get(), "cell");
        // Stops at the first failure instead of logging the same template error for each remaining
        // cell.
        if (!cell) break;
        cell->OnClickEvt.Add(this, &ShopUIElement::OnItemSelected);
        cells_.push_back(cell);
    }
    // currentTabId is still empty here, so this only stores the selections; the tab chosen on the
    // next line then draws its page with them in place.
    UpdateItemSelect(std::move(selections));
    OnShopTabSelected(tabs.empty() ? std::string() : tabs.front().Id());
    BtnBack.ClickButton([this] { Close(); });
    std::shared_ptr<CurrencyData> currency = CoinUI.currencyData;
    CoinUI.BtnAdd.ClickButton([this, currency] { OnAddCurrency.Raise(currency ? currency->CurrencyId : std::string()); });
    if (SwitchPageUIElement* pages = switchPage.Get()) {
        pages->Initialized();
        pages->OnNextBtnClickEvt.Add(this, &ShopUIElement::OnNextButtonClicked);
        pages->OnPreviousBtnClickEvt.Add(this, &ShopUIElement::OnPreviousButtonClicked);
    }
    equipBtn.ClickButton([this] { OnEquip(); });
    buyBtn.Initialize([this] { OnBuyBtnClicked(); });
}

void ShopUIElement::UpdateItemSelect(std::vector<ItemSelect> selections) {
    currentIdSelect_ = std::move(selections);
    if (currentTabId.empty()) return;
    OnShopTabSelected(currentTabId);
    if (ShopItemUIElement* cell = RememberedCell()) OnItemSelected(cell);
}

std::optional<std::string> ShopUIElement::GetidSelectbytab() const {
    for (const ItemSelect& s : currentIdSelect_)
        if (s.idtab && *s.idtab == currentTabId) return s.id;
    return std::nullopt;
}

// Null when the tab has no remembered id or when none of the pooled cells holds it.
ShopItemUIElement* ShopUIElement::RememberedCell() const {
    const std::optional<std::string> id = GetidSelectbytab();
    if (!id) return nullptr;
    for (ShopItemUIElement* cell : cells_)
        if (cell->Data() && cell->Data()->Id() == *id) return cell;
    return nullptr;
}

int ShopUIElement::CurrentPlayerMoney() const {
    return ShownCoins(CoinUI);
}

int ShopUIElement::MaxPage() const {
    if (databyGroup.empty() || maxItemInGrid <= 0) return 0;
    // Index of the last page, counted from 0. The minus one keeps a full page from adding an empty
    // one: with 12 cells, 12 items give 11 / 12 = 0 and 13 items give 12 / 12 = 1.
    return (static_cast<int>(databyGroup.size()) - 1) / maxItemInGrid;
}

ItemRecords ShopUIElement::TryGetDatabyType(const std::string& typeId) const {
    ItemRecords out;
    for (const auto& d : datas)
        if (d->TabId() == typeId) out.push_back(d);
    return out;
}

void ShopUIElement::OnShopTabSelected(const std::string& tabId) {
    currentTabId = tabId;
    for (ShopTabUI* tab : tabs_) tab->SetIsSelected(tab->TabData().Id() == currentTabId);
    if (!tabId.empty()) FilterItem(tabId);
    if (ShopItemUIElement* cell = RememberedCell()) OnItemSelected(cell);
}

void ShopUIElement::FilterItem(const std::string& tabId) {
    databyGroup = TryGetDatabyType(tabId);
    _page = 0;
    if (const std::optional<std::string> id = GetidSelectbytab()) {
        for (size_t i = 0; i < databyGroup.size(); ++i)
            if (databyGroup[i]->Id() == *id) {
                // Opens the page that holds the remembered item: index 15 with 12 cells gives page
                // 1. The std::max avoids a division by zero.
                _page = static_cast<int>(i) / std::max(maxItemInGrid, 1);
                break;
            }
    }
    // The cells must be filled before RememberedCell can find the item among them.
    SetActiveFilterItem();
    OnItemSelected(RememberedCell());
}

void ShopUIElement::SetActiveFilterItem() {
    maxitem = 0;
    for (size_t c = 0; c < cells_.size(); ++c) {
        // Record index for this cell: on page 2 with 12 cells, cell 3 shows record 27.
        const size_t i = static_cast<size_t>(_page * maxItemInGrid) + c;
        ShopItemUIElement* cell = cells_[c];
        if (static_cast<int>(c) >= maxItemInGrid || i >= databyGroup.size()) {
            cell->GetGameObject().SetActive(false);
            continue;
        }
        ++maxitem;
        cell->GetGameObject().SetActive(true);
        cell->Initialized(databyGroup[i]);
    }
    if (SwitchPageUIElement* pages = switchPage.Get()) pages->SetActiveSwitchPageBtn(_page, MaxPage());
}

void ShopUIElement::OnNextButtonClicked() {
    _page = std::min(_page + 1, MaxPage());
    SetActiveFilterItem();
    OnItemSelected(RememberedCell());
}

void ShopUIElement::OnPreviousButtonClicked() {
    _page = std::max(_page - 1, 0);
    SetActiveFilterItem();
    OnItemSelected(RememberedCell());
}

// A null choice clears the frames and reports no selection but leaves the remembered id alone, so
// paging back to the item selects it again.
void ShopUIElement::OnItemSelected(ItemUIElement* chosen) {
    if (!chosen || !chosen->Data()) {
        for (ShopItemUIElement* cell : cells_) cell->SetIsSelected(false);
        OnSelectUICustomizationEvt.Raise(std::nullopt);
        SetActiveOfAllBtn();
        return;
    }
    const std::string id = chosen->Data()->Id();
    buyBtn.SetCost(chosen->Data()->ItemCost);
    for (ShopItemUIElement* cell : cells_) cell->SetIsSelected(cell->Data() && cell->Data()->Id() == id);
    // Stored before SetActiveOfAllBtn runs, because that finds the item through this id.
    for (ItemSelect& s : currentIdSelect_)
        if (s.idtab && *s.idtab == currentTabId) s.id = id;
    OnSelectUICustomizationEvt.Raise(id);
    SetActiveOfAllBtn();
}

// Buy is on for an item not owned yet, equip for an owned one that is not worn; without a
// remembered cell both are off.
void ShopUIElement::SetActiveOfAllBtn() {
    ShopItemUIElement* cell = RememberedCell();
    ItemUIElementData* data = cell ? cell->Data() : nullptr;
    buyBtn.SetActive(data && !data->IsBought);
    equipBtn.SetActiveBtn(data && data->IsBought && !data->IsEquip);
}

void ShopUIElement::OnBuyBtnClicked() {
    ShopItemUIElement* cell = RememberedCell();
    if (!cell || !cell->Data()) return;
    // Compares with the number shown in the coin widget, not with the profile; the controller's
    // purchase can still be refused.
    if (cell->Data()->ItemCost > static_cast<float>(CurrentPlayerMoney())) return;
    // Marked as owned before the event: the handler can call PurchaseFailed during Raise, and its
    // correction has to stand when the buttons are refreshed below.
    cell->SetIsBought(true);
    const std::string id = cell->Data()->Id();
    OnBuyUICustomizationEvt.Raise(id, cell->Data()->ItemCost);
    SetActiveOfAllBtn();
}

// Clears the record as well as the badge, so the item stays unowned when a cell is filled with it
// again.
void ShopUIElement::PurchaseFailed(const std::string& id) {
    for (const auto& d : datas)
        if (d->Id() == id) d->IsBought = false;
    for (ShopItemUIElement* cell : cells_)
        if (cell->Data() && cell->Data()->Id() == id) cell->SetIsBought(false);
}

void ShopUIElement::ClearEquipMarks() {
    // The whole tab, every page: an item equipped earlier elsewhere can be equipped again.
    for (const auto& d : databyGroup) d->IsEquip = false;
    // Outfit items lose the mark whichever tab is open, matching ShopUIContext::OnEquipClotherEvt,
    // which empties Outfit before it equips.
    for (const auto& d : datas)
        if (d->TabId() == "Outfit") d->IsEquip = false;
}

void ShopUIElement::OnEquip() {
    ClearEquipMarks();
    ShopItemUIElement* cell = RememberedCell();
    if (!cell || !cell->Data()) return;
    cell->Data()->IsEquip = true;
    OnEquipUICustomizationEvt.Raise(cell->Data()->Id());
    SetActiveOfAllBtn();
}

// Applies a finished purchase (true) or equip (false) to the marks and buttons without raising an
// event.
void ShopUIElement::UpdateUIShop(bool bought) {
    ShopItemUIElement* cell = RememberedCell();
    if (bought) {
        if (cell) cell->SetIsBought(true);
    } else {
        ClearEquipMarks();
        if (cell && cell->Data()) cell->Data()->IsEquip = true;
    }
    if (cell) SetActiveOfAllBtn();
}
