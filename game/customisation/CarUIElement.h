#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/customisation/BuyButton.h"
#include "game/customisation/CarTabUI.h"
#include "game/customisation/ItemSelect.h"
#include "game/customisation/ItemUIElement.h"
#include "game/customisation/ItemUIElementData.h"
#include "game/customisation/SwitchPageUIElement.h"
#include "game/customisation/TabUIData.h"
#include "game/ui/BaseUIElement.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CurrencyUI.h"

using CarPartRecords = std::vector<std::shared_ptr<ItemUIElementData>>;

// One set of visible tabs and cells of the car-part screen.
struct ModeCustomize {
    GT_RECORD(ModeCustomize)
public:
    std::string idMode;
    std::string NameMode;
    std::vector<engine::Ref<engine::GameObject>> Select;
    std::vector<std::shared_ptr<TypeData>> ShowType;
    engine::TemplateRef itemTemplate;

    // Built at set-up, not saved.
    std::vector<ItemUIElement*> ItemByMode;
    std::function<void(ItemUIElement*)> OnClickItemMode;

    void activeMode(bool active) const;
    bool Shows(const std::string& typeId) const;
};

// The garage's car-part screen: paint and wheels, decal families, and one decal's colours, paged
// by tab. It marks cells and raises events; the controller writes the profile.
class CarUIElement : public BaseUIElement {
    GT_TYPE(CarUIElement, BaseUIElement)
public:
    int maxItemInGrid = 4;
    engine::TemplateRef tabTemplate;
    engine::Ref<engine::Transform> itemHolder;
    engine::Ref<engine::Transform> tabHolder;
    engine::Ref<SwitchPageUIElement> switchPageUI;
    engine::Ref<engine::HorizontalLayoutGroup> layoutGroup;
    BuyButton buyBtn;
    ButtonUI equipBtn;
    ButtonUI closeBtn;
    ButtonUI BasicBtn;
    ButtonUI DecalBtn;
    ButtonUI DefaultBtn;
    ButtonUI BtnBackDecal;
    // Opens the sticker screen for the decal family in view.
    ButtonUI StickerBtn;
    std::shared_ptr<TypeData> colorType;
    std::shared_ptr<TypeData> wheelType;
    CurrencyUI CoinUI;
    std::vector<ModeCustomize> Modes;
    ModeCustomize ColorDecalmode;

    engine::Event<const std::string&, float> OnBuyBtnEvt;
    engine::Event<const std::string&> OnEquipBtnEvt;
    engine::Event<const std::optional<std::string>&> OnSelectBtnEvt;
    engine::Event<> OnSetDefaultDecal;
    engine::Event<const std::string&> OnStickerBtnEvt;

    // Handed over by the controller before ShowMode.
    CarPartRecords CurrentData;
    std::map<std::string, CarPartRecords> CurrenDataDecal;
    std::vector<ItemSelect> CurrenSelect;

    void Initialize(const std::vector<TabUIData>& tabs);
    void ShowMode();
    void SwitchMode();
    void OnDecalMode();
    void OnShopOpenEvt();
    void NodecalButton();
    void SelectTabCurrenData(const std::string& tabId);
    void OnSelectTab(const std::string& tabId, const CarPartRecords& records);
    void OnSelectItem(ItemUIElement* cell);
    void OnShowColorByDecal(ItemUIElement* cell);
    void OnBuyBtnClicked();
    void OnEquip();
    void UpdateUIShop(bool bought);
    void OnNextButtonClicked();
    void OnPreviousButtonClicked();
    void OnStickerButton();
    void ResetData(CarPartRecords records, std::vector<ItemSelect> selections, std::map<std::string, CarPartRecords> decals);

    // The last page's index, never below 0; the no-decal button takes a slot of the first decal page.
    int MaxPage() const;
    float CurrentPlayerMoney() const;
    std::optional<std::string> TryGetidSelectbytab(const std::string& tabId) const;
    ItemUIElement* TryGetItemSelected() const;
    void SetActiveOfAllBtn(ItemUIElement* cell);
    // The decal family the sticker button stands for: the one whose colours were opened last,
    // else the first family listed; empty without decals.
    std::string StickerDecalId() const;

    // Read by the controller, tests and the frame trace.
    const ModeCustomize& CurrentMode() const { return *currentMode_; }
    bool InDecalMode() const { return currentMode_ == DecalMode(); }
    bool InColorMode() const { return currentMode_ == &ColorDecalmode; }
    int Page() const { return _page; }
    int ShownCells() const { return maxitem; }
    const std::vector<ItemUIElement*>& CurrentItems() const { return currentItem; }
    const std::vector<CarTabUI*>& Tabs() const { return _tabs; }
    const std::string& CurrentTabId() const { return idCurrenttab; }
    const CarPartRecords& TabRecords() const { return databyGroup; }
    bool NoDecalShown() const { return noDecalShown_; }
    // The shown cell holding `id`, or null.
    ItemUIElement* ShownCell(const std::string& id) const;

private:
    const ModeCustomize* DecalMode() const { return Modes.size() > 1 ? &Modes[1] : nullptr; }
    bool InBasicMode() const { return !Modes.empty() && currentMode_ == &Modes[0]; }
    void FilterItem(const std::string& tabId, const CarPartRecords& records);
    void SetActiveFilterItem();
    void ShowPageButtons() const;
    void ClearFittedMarks();

    std::vector<CarTabUI*> _tabs;
    std::vector<ItemUIElement*> currentItem;
    ModeCustomize* currentMode_ = &ColorDecalmode;
    int indexmode = 0;
    int _page = 0;
    int maxitem = 0;
    std::string iddecalcolorequip;
    std::string openedDecal_;
    CarPartRecords currentDecalColor;
    std::string idCurrenttab;
    CarPartRecords databyGroup;
    bool noDecalShown_ = false;
    bool initialized_ = false;
};
