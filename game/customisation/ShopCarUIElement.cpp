/*
 * Pages through the vehicles of one tab and keeps the price, the page arrows and the three action
 * buttons in step with the vehicle shown. Initialize stores the records and wires the buttons;
 * Open then filters by tab and picks the first page. The filtered list shares its records with the
 * full one, so a mark set through either is seen in both. Buying marks the vehicle at once, and
 * PurchaseFailed takes the mark back.
 */
#include "game/customisation/ShopCarUIElement.h"

#include <algorithm>

GT_DEFINE_TYPE(ShopCarUIElement, "ShopCarUIElement") {
    t.Field("CoinUI", &ShopCarUIElement::CoinUI)
        .Field("switchPage", &ShopCarUIElement::switchPage)
        .Field("buyBtn", &ShopCarUIElement::buyBtn)
        .Field("saveBtn", &ShopCarUIElement::saveBtn)
        .Field("customizeBtn", &ShopCarUIElement::customizeBtn)
        .Field("BtnBack", &ShopCarUIElement::BtnBack);
}

void ShopCarUIElement::Initialize(ItemRecords vehicles, const std::vector<TabUIData>& tabs) {
    _vehicleDatas = std::move(vehicles);
    BtnBack.ClickButton([this] { Close(); });
    std::shared_ptr<CurrencyData> currency = CoinUI.currencyData;
    CoinUI.BtnAdd.ClickButton([this, currency] { OnAddCurrency.Raise(currency ? currency->CurrencyId : std::string()); });
    if (SwitchPageUIElement* pages = switchPage.Get()) {
        pages->Initialized();
        pages->OnNextBtnClickEvt.Add(this, &ShopCarUIElement::OnNextBtnClicked);
        pages->OnPreviousBtnClickEvt.Add(this, &ShopCarUIElement::OnPreviousBtnClicked);
    }
    buyBtn.Initialize([this] { OnBuyBtnClicked(); });
    saveBtn.ClickButton([this] { OnEquipBtnClicked(); });
    customizeBtn.ClickButton([this] { OnCustomizeBtnClicked(); });
    // Open shows the first tab; without tabs the id is empty, which OnTabSelected treats as no
    // filter.
    _currentTab = tabs.empty() ? std::string() : tabs.front().Id();
    _currentData = _vehicleDatas;
}

void ShopCarUIElement::Open() {
    BaseUIElement::Open();
    OnTabSelected(_currentTab);
}

ItemUIElementData* ShopCarUIElement::Current() const {
    if (_page < 0 || _page >= static_cast<int>(_currentData.size())) return nullptr;
    return _currentData[static_cast<size_t>(_page)].get();
}

void ShopCarUIElement::OnTabSelected(const std::string& typeId) {
    _page = 0;
    _currentData.clear();
    _currentTab = typeId;
    for (const auto& d : _vehicleDatas)
        if (typeId.empty() || d->TabId() == typeId) _currentData.push_back(d);
    // Starts on the equipped vehicle if the tab has one, otherwise on page 0: with the third
    // record equipped, _page becomes 2.
    for (size_t i = 0; i < _currentData.size(); ++i)
        if (_currentData[i]->IsEquip) {
            _page = static_cast<int>(i);
            break;
        }
    if (ItemUIElementData* current = Current()) OnSelectItemEvt.Raise(current->Id());
    SetActiveOfAllBtn();
    SetPrice();
    SetPageButtons();
}

void ShopCarUIElement::SetPageButtons() const {
    // The second argument is the last page index: 3 for four vehicles, and 0 rather than -1 for
    // none. The size is cast before the subtraction because an unsigned 0 minus 1 would wrap.
    if (SwitchPageUIElement* pages = switchPage.Get())
        pages->SetActiveSwitchPageBtn(_page, std::max(static_cast<int>(_currentData.size()) - 1, 0));
}

void ShopCarUIElement::OnNextBtnClicked() {
    // Stops at the end instead of wrapping round: on page 3 of four vehicles, min(4, 3) stays 3.
    // The refresh and the selection event still run.
    _page = std::min(_page + 1, std::max(static_cast<int>(_currentData.size()) - 1, 0));
    SwitchPage();
}

void ShopCarUIElement::OnPreviousBtnClicked() {
    _page = std::max(_page - 1, 0);
    SwitchPage();
}

void ShopCarUIElement::SwitchPage() {
    SetPageButtons();
    SetActiveOfAllBtn();
    SetPrice();
    if (ItemUIElementData* current = Current()) OnSelectItemEvt.Raise(current->Id());
}

void ShopCarUIElement::SetPrice() {
    ItemUIElementData* current = Current();
    buyBtn.SetCost(current ? current->ItemCost : 0);
}

void ShopCarUIElement::SetActiveOfAllBtn() {
    // An empty list shows none of the three.
    ItemUIElementData* current = Current();
    // At most one of the three shows: buy until the vehicle is owned, save while it is owned but
    // not equipped, customise once it is both.
    buyBtn.SetActive(current && !current->IsBought);
    saveBtn.SetActiveBtn(current && current->IsBought && !current->IsEquip);
    customizeBtn.SetActiveBtn(current && current->IsBought && current->IsEquip);
}

void ShopCarUIElement::OnBuyBtnClicked() {
    ItemUIElementData* current = Current();
    // A price equal to the money still goes through.
    if (!current || current->ItemCost > static_cast<float>(CurrentPlayerMoney())) return;
    // Marked before the event, so a listener that calls PurchaseFailed while handling it can still
    // clear the mark.
    current->IsBought = true;
    SetActiveOfAllBtn();
    // Copied because Id() returns a reference into the item, which a listener might replace.
    const std::string id = current->Id();
    OnBuyItemEvt.Raise(id, current->ItemCost);
}

void ShopCarUIElement::PurchaseFailed(const std::string& id) {
    // Searches the full list, since the player may have moved to another page or tab before the
    // failure arrives.
    for (const auto& d : _vehicleDatas)
        if (d->Id() == id) d->IsBought = false;
    SetActiveOfAllBtn();
}

void ShopCarUIElement::OnEquipBtnClicked() {
    ItemUIElementData* current = Current();
    if (!current) return;
    // Clears the shown tab's marks first, so only the current vehicle in it ends up equipped.
    for (const auto& d : _currentData) d->IsEquip = false;
    current->IsEquip = true;
    SetActiveOfAllBtn();
    OnSaveItemEvt.Raise(current->Id());
}

void ShopCarUIElement::OnCustomizeBtnClicked() {
    if (ItemUIElementData* current = Current()) OnCustomizeItemEvt.Raise(current->Id());
}

void ShopCarUIElement::UpdateUIShop(bool bought) {
    ItemUIElementData* current = Current();
    if (!current) return;
    if (bought) {
        current->IsBought = true;
    } else {
        for (const auto& d : _currentData) d->IsEquip = false;
        current->IsEquip = true;
    }
    SetActiveOfAllBtn();
}
