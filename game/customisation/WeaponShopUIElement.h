/*
 * Declares the weapon shop screen, which keeps its own tabs, page, selection and equip entries and
 * talks to the rest of the game through events. Initialize supplies the data and builds the
 * widgets, so it comes before the other calls. After that, clicks go through the public handlers,
 * and the const accessors expose the resulting state.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/customisation/CarTabUI.h"
#include "game/customisation/EquipUIElement.h"
#include "game/customisation/ShopUIElement.h"
#include "game/customisation/WeaponStartsUI.h"

// The weapon shop: tabs, a paged row of weapons, a stat panel, the equip slots the player carries
// into play, buy, equip, remove and close. The slots are written to the profile on close.
class WeaponShopUIElement : public BaseUIElement {
    GT_TYPE(WeaponShopUIElement, BaseUIElement)
public:
    // Both the number of cells Initialize creates and the page size, so changing it afterwards
    // does not add cells.
    int maxItemInGrid = 4;
    engine::TemplateRef itemTemplate;
    engine::TemplateRef tabTemplate;
    engine::Ref<engine::Transform> itemHolder;
    engine::Ref<engine::Transform> tabHolder;
    engine::Ref<SwitchPageUIElement> switchPageUI;
    engine::Ref<WeaponStartsUI> weaponStartsUI;
    BuyButton buyBtn;
    ButtonUI equipBtn;
    ButtonUI removeBtn;
    ButtonUI closeBtn;
    CurrencyUI CoinUI;
    std::vector<engine::Ref<EquipUIElement>> itemsequip;

    // Carries the weapon id and its cost, raised once the cell is already marked as bought.
    engine::Event<const std::string&, float> OnBuyBtnEvt;
    // Carries the selected id, or the text No_WEAPON when nothing is selected.
    engine::Event<const std::string&> OnSelectBtnEvt;
    engine::Event<const std::string&> OnEquipItem;
    engine::Event<> OnSetDefaultEvt;
    engine::Event<const std::string&> OnClickItemEquipEvt;

    void Initialize(ItemRecords weapons, const std::vector<ItemSelect>& equips, const std::vector<TabUIData>& tabs,
                    std::vector<WeaponStart> stats);
    void OpenShop();
    void UpdateUIShop(bool bought);
    void PurchaseFailed(const std::string& id);
    void DefaultBtnEvt();
    int MaxPage() const;
    std::shared_ptr<ItemUIElementData> GetItemUiElementData(const std::string& id) const;
    bool TryGetWeaponStart(const std::string& id, WeaponStart& out) const;

    void ConvertSelectItem(ItemUIElement* cell);
    void OnSelectTab(const std::string& typeId);
    void ClickItemEquip(const std::string& id);
    void OnSelectItem(const std::optional<std::string>& id);
    void OnEquip();
    void OnRemoveEquip();
    void OnBuyBtnClicked();
    void OnNextButtonClicked();
    void OnPreviousButtonClicked();

    const std::vector<ItemSelect>& CurrenSelects() const { return currenSelects_; }
    const std::vector<ShopItemUIElement*>& Cells() const { return currentItem_; }
    const std::vector<CarTabUI*>& Tabs() const { return tabs_; }
    int Page() const { return _page; }
    int ShownCells() const { return maxitem; }
    const std::optional<std::string>& ClickedId() const { return iditemclicked; }
    // Reads the amount from the coin display, not from the profile.
    int CurrentPlayerMoney() const { return ShownCoins(CoinUI); }
    bool CheckEquip(const std::string& id) const;

private:
    ShopItemUIElement* TryGetItemSelected() const;
    void SetActiveFilterItem();
    void SetActiveOfAllBtn();
    void SetPageButtons() const;
    void AddItemEquip(const ItemUIElementData& data);

    // Plain pointers to components on instantiated objects, reused for each page; this class does
    // not delete them.
    std::vector<ShopItemUIElement*> currentItem_;
    std::vector<CarTabUI*> tabs_;
    std::vector<WeaponStart> weaponStarts;
    // Counted from 0 and kept within 0..MaxPage().
    int _page = 0;
    ItemRecords CurrentData;
    // The number of cells filled on the current page, not an upper limit.
    int maxitem = 0;
    std::vector<ItemSelect> currenSelects_;
    std::string idCurrenttab;
    // The records of the current tab, shared with CurrentData, so page turns need no new
    // filtering.
    ItemRecords databyGroup;
    // Empty until a weapon is clicked; it survives tab and page changes, which lets the shop
    // return to that weapon's page.
    std::optional<std::string> iditemclicked;
};
