#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "game/customisation/BuyButton.h"
#include "game/customisation/ItemSelect.h"
#include "game/customisation/ItemUIElementData.h"
#include "game/customisation/ShopItemUIElement.h"
#include "game/customisation/ShopTabUI.h"
#include "game/customisation/SwitchPageUIElement.h"
#include "game/customisation/TabUIData.h"
#include "game/ui/BaseUIElement.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyUI.h"

using ItemRecords = std::vector<std::shared_ptr<ItemUIElementData>>;

// The clothes shop: tabs per type, a paged grid, buy, equip and back. It remembers one item per
// tab and reports selections, purchases and equips; the controller writes the profile.
class ShopUIElement : public BaseUIElement {
    GT_TYPE(ShopUIElement, BaseUIElement)
public:
    int maxItemInGrid = 12;
    engine::Ref<engine::Transform> tabGroup;
    engine::Ref<engine::Transform> itemGroup;
    engine::TemplateRef tabTemplate;
    engine::TemplateRef itemTemplate;
    engine::Ref<SwitchPageUIElement> switchPage;
    ButtonUI equipBtn;
    BuyButton buyBtn;
    ButtonUI BtnBack;
    CurrencyUI CoinUI;

    engine::Event<const std::optional<std::string>&> OnSelectUICustomizationEvt;
    engine::Event<const std::string&> OnEquipUICustomizationEvt;
    engine::Event<const std::string&, float> OnBuyUICustomizationEvt;

    void Initialize(ItemRecords cells, std::vector<ItemSelect> selections, const std::vector<TabUIData>& tabs);
    void UpdateItemSelect(std::vector<ItemSelect> selections);
    void UpdateUIShop(bool bought);
    // The controller could not complete the purchase: the cell is not owned after all.
    void PurchaseFailed(const std::string& id);
    int MaxPage() const;
    ItemRecords TryGetDatabyType(const std::string& typeId) const;

    void OnShopTabSelected(const std::string& tabId);
    void OnItemSelected(ItemUIElement* cell);
    void OnEquip();
    void OnBuyBtnClicked();
    void OnNextButtonClicked();
    void OnPreviousButtonClicked();

    // Read by tests and the frame trace.
    int Page() const { return _page; }
    int ShownCells() const { return maxitem; }
    const std::string& CurrentTabId() const { return currentTabId; }
    const std::vector<ShopItemUIElement*>& Cells() const { return cells_; }
    const std::vector<ShopTabUI*>& Tabs() const { return tabs_; }
    const ItemRecords& Datas() const { return datas; }
    const std::vector<ItemSelect>& CurrentIdSelect() const { return currentIdSelect_; }
    ShopItemUIElement* RememberedCell() const;
    int CurrentPlayerMoney() const;

private:
    std::optional<std::string> GetidSelectbytab() const;
    void FilterItem(const std::string& tabId);
    void SetActiveFilterItem();
    void SetActiveOfAllBtn();
    void ClearEquipMarks();

    std::vector<ShopTabUI*> tabs_;
    std::vector<ShopItemUIElement*> cells_;
    ItemRecords datas;
    ItemRecords databyGroup;
    int _page = 0;
    std::string currentTabId;
    std::vector<ItemSelect> currentIdSelect_;
    int maxitem = 0;
};

// The whole number a coin widget shows; 0 when its text does not parse.
int ShownCoins(const CurrencyUI& coins);
