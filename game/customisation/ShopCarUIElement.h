/*
 * The screen keeps a full list and the part of it that belongs to the chosen tab, and a page index
 * into that part decides which vehicle the buttons act on. Initialize has to come before Open,
 * which uses the stored list and tab. Choices leave as events.
 */
#pragma once
#include <string>
#include <vector>

#include "game/customisation/ShopUIElement.h"

// The vehicle shop: one vehicle per page, buy, save as my car, customise and back.
class ShopCarUIElement : public BaseUIElement {
    GT_TYPE(ShopCarUIElement, BaseUIElement)
public:
    CurrencyUI CoinUI;
    engine::Ref<SwitchPageUIElement> switchPage;
    BuyButton buyBtn;
    ButtonUI saveBtn;
    ButtonUI customizeBtn;
    ButtonUI BtnBack;

    engine::Event<const std::string&> OnSelectItemEvt;
    engine::Event<const std::string&, float> OnBuyItemEvt;
    engine::Event<const std::string&> OnSaveItemEvt;
    engine::Event<const std::string&> OnCustomizeItemEvt;

    void Initialize(ItemRecords vehicles, const std::vector<TabUIData>& tabs);
    void Open() override;
    // Acts on the vehicle now shown: true marks it bought, false marks it equipped. Unlike the
    // button handlers it raises no event.
    void UpdateUIShop(bool bought);
    void PurchaseFailed(const std::string& id);

    void OnTabSelected(const std::string& typeId);
    void OnBuyBtnClicked();
    void OnEquipBtnClicked();
    void OnCustomizeBtnClicked();
    void OnNextBtnClicked();
    void OnPreviousBtnClicked();

    int Page() const { return _page; }
    // The vehicle shown, or null for an empty list.
    ItemUIElementData* Current() const;
    const ItemRecords& CurrentData() const { return _currentData; }
    int CurrentPlayerMoney() const { return ShownCoins(CoinUI); }

private:
    void SwitchPage();
    void SetPrice();
    void SetActiveOfAllBtn();
    void SetPageButtons() const;

    // Indexes _currentData, not _vehicleDatas.
    int _page = 0;
    ItemRecords _vehicleDatas;
    ItemRecords _currentData;
    std::string _currentTab;
};
