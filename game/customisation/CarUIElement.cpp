/*
 * Builds the tabs and a fixed pool of cells per mode once, then refills those cells when the mode,
 * tab or page changes. ShowMode picks the pool and the visible tabs, OnSelectTab marks a tab,
 * FilterItem collects that tab's records in databyGroup, and SetActiveFilterItem binds one page of
 * them and restores the selection. CurrenSelect remembers an item id by tab, and buying and
 * equipping act on the shown cell it leads to. Initialize has to run first, as it creates the
 * cells and handlers; Modes must keep its size afterwards, since pointers into it are held.
 */
#include "game/customisation/CarUIElement.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/customisation/ShopItemUIElement.h"
#include "game/customisation/ShopUIElement.h"
#include "game/ui/FakeItemHolderUI.h"
#include "game/vehicles/IngameCarCustomize.h"

GT_DEFINE_TYPE(ModeCustomize, "ModeCustomize") {
    t.Field("idMode", &ModeCustomize::idMode)
        .Field("NameMode", &ModeCustomize::NameMode)
        .Field("Select", &ModeCustomize::Select)
        .Field("ShowType", &ModeCustomize::ShowType)
        .Field("itemTemplate", &ModeCustomize::itemTemplate);
}

GT_DEFINE_TYPE(CarUIElement, "CarUIElement") {
    t.Field("maxItemInGrid", &CarUIElement::maxItemInGrid)
        .Field("tabTemplate", &CarUIElement::tabTemplate)
        .Field("itemHolder", &CarUIElement::itemHolder)
        .Field("tabHolder", &CarUIElement::tabHolder)
        .Field("switchPageUI", &CarUIElement::switchPageUI)
        .Field("layoutGroup", &CarUIElement::layoutGroup)
        .Field("buyBtn", &CarUIElement::buyBtn)
        .Field("equipBtn", &CarUIElement::equipBtn)
        .Field("closeBtn", &CarUIElement::closeBtn)
        .Field("BasicBtn", &CarUIElement::BasicBtn)
        .Field("DecalBtn", &CarUIElement::DecalBtn)
        .Field("DefaultBtn", &CarUIElement::DefaultBtn)
        .Field("BtnBackDecal", &CarUIElement::BtnBackDecal)
        .Field("StickerBtn", &CarUIElement::StickerBtn)
        .Field("colorType", &CarUIElement::colorType)
        .Field("wheelType", &CarUIElement::wheelType)
        .Field("CoinUI", &CarUIElement::CoinUI)
        .Field("Modes", &CarUIElement::Modes)
        .Field("ColorDecalmode", &CarUIElement::ColorDecalmode);
}

void ModeCustomize::activeMode(bool active) const {
    for (const auto& go : Select)
        if (go) go->SetActive(active);
    // Switches the whole pool on or off; hiding the cells that have no record is left to
    // SetActiveFilterItem, which runs later.
    for (ItemUIElement* cell : ItemByMode) cell->GetGameObject().SetActive(active);
}

bool ModeCustomize::Shows(const std::string& typeId) const {
    return std::any_of(ShowType.begin(), ShowType.end(), [&](const auto& t) { return t && t->Id == typeId; });
}

namespace {
bool IsType(const std::shared_ptr<TypeData>& type, const std::string& id) {
    return type && type->Id == id;
}
}  // namespace

void CarUIElement::Initialize(const std::vector<TabUIData>& tabs) {
    if (initialized_) return;
    // Raised before any work, so a second call cannot build the cells or add the handlers twice,
    // even after a set-up that stopped early.
    initialized_ = true;
    GT_CFAIL_IF(Modes.size() < 2, "needs a basic and a decal mode, has " << Modes.size());
    if (engine::HorizontalLayoutGroup* row = layoutGroup.Get()) row->spacing = FakeItemHolderUI::SpreadSpacing(GetTransform());
    for (size_t i = 0; i < tabs.size(); ++i) {
        engine::GameObject* go = engine::Instantiate(tabTemplate, tabHolder.Get());
        CarTabUI* tab = go ? go->GetComponent<CarTabUI>() : nullptr;
        if (!tab) {
            GT_CLOG_ERROR("the tab template '" << tabTemplate.address << "' has no CarTabUI");
            // The tabs share one template, so the next would fail the same way; set-up goes on
            // with the tabs built so far.
            break;
        }
        tab->Init(tabs[i], static_cast<int>(i));
        tab->OnClickEvt.Add(this, &CarUIElement::SelectTabCurrenData);
        _tabs.push_back(tab);
    }
    auto makeCells = [this](ModeCustomize& mode) {
        for (int i = 0; i < maxItemInGrid; ++i) {
            engine::GameObject* go = engine::Instantiate(mode.itemTemplate, itemHolder.Get());
            ItemUIElement* cell = go ? go->GetComponent<ItemUIElement>() : nullptr;
            if (!cell) {
                GT_CLOG_ERROR("mode '" << mode.idMode << "': the cell template '" << mode.itemTemplate.address
                                       << "' has no ItemUIElement");
                // Ends this mode's pool alone; the other modes and the buttons are still set up.
                return;
            }
            // Each cell belongs to one mode, so its tap goes to that mode's handler alone.
            cell->OnClickEvt.Add(this, [&mode](ItemUIElement* c) {
                // The handler is looked up at tap time, because OnClickItemMode is assigned at the
                // end of set-up, after the cells exist. The mode is captured by reference, so it
                // must stay at the same address as long as its cells can be tapped.
                if (mode.OnClickItemMode) mode.OnClickItemMode(c);
            });
            mode.ItemByMode.push_back(cell);
        }
    };
    for (ModeCustomize& mode : Modes) makeCells(mode);
    makeCells(ColorDecalmode);
    if (SwitchPageUIElement* pages = switchPageUI.Get()) {
        pages->Initialized();
        pages->OnNextBtnClickEvt.Add(this, &CarUIElement::OnNextButtonClicked);
        pages->OnPreviousBtnClickEvt.Add(this, &CarUIElement::OnPreviousButtonClicked);
    }
    equipBtn.ClickButton([this] { OnEquip(); });
    BtnBackDecal.ClickButton([this] { OnDecalMode(); });
    buyBtn.Initialize([this] { OnBuyBtnClicked(); });
    closeBtn.ClickButton([this] { Close(); });
    BasicBtn.ClickButton([this] { SwitchMode(); });
    DecalBtn.ClickButton([this] { SwitchMode(); });
    DefaultBtn.ClickButton([this] { NodecalButton(); });
    StickerBtn.ClickButton([this] { OnStickerButton(); });
    // The currency is captured once; replacing CoinUI.currencyData later does not change what the
    // add button raises.
    std::shared_ptr<CurrencyData> currency = CoinUI.currencyData;
    CoinUI.BtnAdd.ClickButton([this, currency] { OnAddCurrency.Raise(currency ? currency->CurrencyId : std::string()); });
    OnOpenEvt.Add(this, &CarUIElement::OnShopOpenEvt);
    currentMode_ = &Modes[0];
    Modes[0].OnClickItemMode = [this](ItemUIElement* c) { OnSelectItem(c); };
    Modes[1].OnClickItemMode = [this](ItemUIElement* c) { OnShowColorByDecal(c); };
    ColorDecalmode.OnClickItemMode = [this](ItemUIElement* c) { OnSelectItem(c); };
}

// Modes are matched by idMode, not by address, so two modes sharing an id would be switched on
// together. currentItem is replaced before OnSelectTab, which fills whatever pool it holds. The
// first visible tab in build order is selected; with none visible the cells are not refilled here
// and the caller has to do it.
void CarUIElement::ShowMode() {
    for (const ModeCustomize& mode : Modes) mode.activeMode(mode.idMode == currentMode_->idMode);
    ColorDecalmode.activeMode(ColorDecalmode.idMode == currentMode_->idMode);
    currentItem = currentMode_->ItemByMode;
    std::string first;
    for (CarTabUI* tab : _tabs) {
        const bool shown = currentMode_->Shows(tab->TabData().Id());
        tab->GetGameObject().SetActive(shown);
        if (shown && first.empty()) first = tab->TabData().Id();
    }
    if (!first.empty()) OnSelectTab(first, CurrentData);
}

// The index wraps, so with two modes it runs 0, 1, 0, which lets the basic and decal buttons share
// this method.
void CarUIElement::SwitchMode() {
    if (Modes.empty()) return;
    indexmode = (indexmode + 1) % static_cast<int>(Modes.size());
    currentMode_ = &Modes[indexmode];
    ShowMode();
}

// Opening a decal's colours moves currentMode_ but not indexmode, so the index still names the
// mode to go back to.
void CarUIElement::OnDecalMode() {
    if (Modes.empty()) return;
    currentMode_ = &Modes[indexmode];
    ShowMode();
}

// Resets the mode without redrawing; tabs and cells follow at the next ShowMode, which ResetData
// calls as its last step.
void CarUIElement::OnShopOpenEvt() {
    if (Modes.empty()) return;
    indexmode = 0;
    currentMode_ = &Modes[0];
}

void CarUIElement::NodecalButton() {
    OnSetDefaultDecal.Raise();
    // Colours take their fitted mark from this id, so none keeps a stale one when a decal's
    // colours are next opened.
    iddecalcolorequip.clear();
}

void CarUIElement::SelectTabCurrenData(const std::string& tabId) {
    OnSelectTab(tabId, CurrentData);
}

// The records are the set to filter: CurrentData for a tab tap, one decal's colours when called
// from OnShowColorByDecal.
void CarUIElement::OnSelectTab(const std::string& tabId, const CarPartRecords& records) {
    for (CarTabUI* tab : _tabs) tab->SetIsSelected(false);
    for (CarTabUI* tab : _tabs)
        if (tab->TabData().Id() == tabId) tab->SetIsSelected(true);
    idCurrenttab = tabId;
    if (InBasicMode()) {
        // Wheels keep their shape; paint swatches and the rest fill the cell.
        const bool keepAspect = IsType(wheelType, tabId) && !IsType(colorType, tabId);
        for (ItemUIElement* cell : currentItem)
            if (auto* shopCell = dynamic_cast<ShopItemUIElement*>(cell)) shopCell->SetImage(keepAspect);
    }
    FilterItem(tabId, records);
}

void CarUIElement::FilterItem(const std::string& tabId, const CarPartRecords& records) {
    databyGroup.clear();
    for (const auto& r : records)
        if (r && r->TabId() == tabId) databyGroup.push_back(r);
    // A tab with no remembered item, or whose item is not among the records, opens on the first
    // page.
    _page = 0;
    if (const std::optional<std::string> id = TryGetidSelectbytab(tabId)) {
        for (size_t i = 0; i < databyGroup.size(); ++i)
            if (databyGroup[i]->Id() == *id) {
                _page = static_cast<int>(i) / std::max(maxItemInGrid, 1);
                break;
            }
    }
    SetActiveFilterItem();
}

void CarUIElement::SetActiveFilterItem() {
    maxitem = 0;
    noDecalShown_ = false;
    if (currentItem.empty()) return;
    int start = maxItemInGrid * _page;
    int cells = maxItemInGrid;
    // The no-decal button takes the last slot of the first decal page, which shifts the later
    // pages back by one record. With 4 cells, page 0 shows records 0 to 2 and page 1 starts at 4 -
    // 1 = 3, showing 3 to 6.
    if (InDecalMode()) {
        if (_page == 0) {
            noDecalShown_ = true;
            currentItem.back()->GetGameObject().SetActive(false);
            cells = maxItemInGrid - 1;
        } else {
            start -= 1;
        }
    }
    DefaultBtn.SetActiveBtn(noDecalShown_);
    for (int i = 0; i < cells && i < static_cast<int>(currentItem.size()); ++i) {
        ItemUIElement* cell = currentItem[i];
        const int record = start + i;
        const bool shown = record >= 0 && record < static_cast<int>(databyGroup.size());
        cell->GetGameObject().SetActive(shown);
        if (!shown) continue;
        ++maxitem;
        cell->Initialized(databyGroup[record]);
        // A paint cell shows its colour.
        if (auto* shopCell = dynamic_cast<ShopItemUIElement*>(cell); shopCell && shopCell->itemImage) {
            // Cells are reused between tabs, so the colour is written on each fill; starting from
            // white clears the tint a paint left behind. For paints the item name itself holds the
            // colour text.
            engine::Color swatch(1, 1, 1, 1);
            if (IsType(colorType, idCurrenttab)) IngameCarCustomize::TryParseHtmlString(databyGroup[record]->ItemName(), swatch);
            shopCell->itemImage->color = swatch;
        }
    }
    ShowPageButtons();
    // Page turns come through here too, so listeners of OnSelectBtnEvt hear nullopt when the
    // remembered item is not on the page shown.
    OnSelectItem(TryGetItemSelected());
}

void CarUIElement::ShowPageButtons() const {
    if (SwitchPageUIElement* pages = switchPageUI.Get()) pages->SetActiveSwitchPageBtn(_page, MaxPage());
}

int CarUIElement::MaxPage() const {
    if (maxItemInGrid <= 0) return 0;
    // Without the extra slot the last index is (records - 1) / cells: 8 records in 4 cells give 7
    // / 4 = 1. The decal mode's button counts as one more entry, which cancels the minus one: 8 /
    // 4 = 2, for pages of 3, 4 and 1 records.
    const int k = InDecalMode() ? 0 : 1;
    const int n = static_cast<int>(databyGroup.size()) - k;
    return n <= 0 ? 0 : n / maxItemInGrid;
}

void CarUIElement::OnNextButtonClicked() {
    // Clamped at the end, so a press on the last page just fills the same page again.
    _page = std::min(_page + 1, MaxPage());
    SetActiveFilterItem();
}

void CarUIElement::OnPreviousButtonClicked() {
    _page = std::max(_page - 1, 0);
    SetActiveFilterItem();
}

float CarUIElement::CurrentPlayerMoney() const {
    return static_cast<float>(ShownCoins(CoinUI));
}

std::optional<std::string> CarUIElement::TryGetidSelectbytab(const std::string& tabId) const {
    for (const ItemSelect& s : CurrenSelect)
        if (s.idtab && *s.idtab == tabId) return s.id;
    return std::nullopt;
}

ItemUIElement* CarUIElement::ShownCell(const std::string& id) const {
    // A cell hidden by paging keeps the record it last held, so without the activity test an item
    // from another page could be found.
    for (ItemUIElement* cell : currentItem)
        if (cell->GetGameObject().ActiveInHierarchy() && cell->Data() && cell->Data()->Id() == id) return cell;
    return nullptr;
}

ItemUIElement* CarUIElement::TryGetItemSelected() const {
    const std::optional<std::string> id = TryGetidSelectbytab(idCurrenttab);
    return id ? ShownCell(*id) : nullptr;
}

// The two conditions exclude each other: an unbought item offers buying, a bought but unfitted one
// offers equipping, and a fitted one neither. Null hides both buttons.
void CarUIElement::SetActiveOfAllBtn(ItemUIElement* cell) {
    ItemUIElementData* data = cell ? cell->Data() : nullptr;
    buyBtn.SetActive(data && !data->IsBought);
    equipBtn.SetActiveBtn(data && data->IsBought && !data->IsEquip);
}

// Runs for taps and after each refill. A null cell clears the marks on screen but leaves
// CurrenSelect alone, so turning back to the page with the remembered item selects it again.
// Otherwise the choice is stored under the current tab before the event goes out, so a listener
// that asks for the selection gets the new one.
void CarUIElement::OnSelectItem(ItemUIElement* chosen) {
    if (!chosen || !chosen->Data()) {
        for (ItemUIElement* cell : currentItem) cell->SetIsSelected(false);
        OnSelectBtnEvt.Raise(std::nullopt);
        SetActiveOfAllBtn(nullptr);
        return;
    }
    const std::string id = chosen->Data()->Id();
    buyBtn.SetCost(chosen->Data()->ItemCost);
    for (ItemUIElement* cell : currentItem) cell->SetIsSelected(cell == chosen);
    bool remembered = false;
    for (ItemSelect& s : CurrenSelect)
        if (s.idtab && *s.idtab == idCurrenttab) {
            s.id = id;
            remembered = true;
        }
    // A car saved before a part type existed has no slot for it; the tap still selects.
    if (!remembered) CurrenSelect.emplace_back(id, idCurrenttab);
    SetActiveOfAllBtn(chosen);
    OnSelectBtnEvt.Raise(id);
}

void CarUIElement::OnShowColorByDecal(ItemUIElement* cell) {
    if (!cell || !cell->Data()) return;
    auto it = CurrenDataDecal.find(cell->Data()->Id());
    // A decal without colours leaves the current view as it is.
    if (it == CurrenDataDecal.end() || it->second.empty()) return;
    openedDecal_ = it->first;
    currentMode_ = &ColorDecalmode;
    idCurrenttab = it->second.front()->TabId();
    // ShowMode may fill the new pool from CurrentData, so the decal's own colours have to be
    // selected after it.
    ShowMode();
    currentDecalColor = it->second;
    // The marks are settled before OnSelectTab, which binds these records to cells and sets the
    // equip button from them.
    for (const auto& r : currentDecalColor) r->IsEquip = r->Id() == iddecalcolorequip;
    OnSelectTab(idCurrenttab, currentDecalColor);
}

void CarUIElement::OnBuyBtnClicked() {
    ItemUIElement* cell = TryGetItemSelected();
    if (!cell || !cell->Data()) return;
    // A price equal to the balance goes through: 500 against 500 coins is bought, 501 is not.
    if (cell->Data()->ItemCost > CurrentPlayerMoney()) return;
    cell->SetIsBought(true);
    OnBuyBtnEvt.Raise(cell->Data()->Id(), cell->Data()->ItemCost);
    SetActiveOfAllBtn(cell);
}

void CarUIElement::ClearFittedMarks() {
    // The whole tab, every page: a part fitted on another page loses its mark too.
    for (const auto& r : databyGroup) r->IsEquip = false;
}

void CarUIElement::OnEquip() {
    ClearFittedMarks();
    ItemUIElement* cell = TryGetItemSelected();
    if (!cell || !cell->Data()) return;
    cell->Data()->IsEquip = true;
    OnEquipBtnEvt.Raise(cell->Data()->Id());
    SetActiveOfAllBtn(cell);
    if (InColorMode()) iddecalcolorequip = cell->Data()->Id();
}

// Applies the marks of a purchase (true) or a fitting (false) to the selected cell without raising
// the buy or equip event. The cell may be null when the remembered item is on another page.
void CarUIElement::UpdateUIShop(bool bought) {
    ItemUIElement* cell = TryGetItemSelected();
    if (bought) {
        if (cell) cell->SetIsBought(true);
    } else {
        ClearFittedMarks();
        if (cell && cell->Data()) cell->Data()->IsEquip = true;
        if (cell && cell->Data() && InColorMode()) iddecalcolorequip = cell->Data()->Id();
    }
    if (cell) SetActiveOfAllBtn(cell);
}

void CarUIElement::ResetData(CarPartRecords records, std::vector<ItemSelect> selections,
                             std::map<std::string, CarPartRecords> decals) {
    CurrentData = std::move(records);
    CurrenSelect = std::move(selections);
    CurrenDataDecal = std::move(decals);
    // The fitted decal colour, so its mark shows when its decal's colours open.
    iddecalcolorequip.clear();
    // If several colours are flagged, the last one in map order is kept.
    for (const auto& [decal, colours] : CurrenDataDecal)
        for (const auto& c : colours)
            if (c->IsEquip) iddecalcolorequip = c->Id();
    ShowMode();
}

void CarUIElement::OnStickerButton() {
    const std::string id = StickerDecalId();
    GT_CFAIL_IF(id.empty(), "no decal family to put a sticker from");
    OnStickerBtnEvt.Raise(id);
}

std::string CarUIElement::StickerDecalId() const {
    // The map may have been replaced by ResetData since the decal was opened, so the id is checked
    // again. The fallback follows the order of CurrentData, not the map's sorted keys.
    if (!openedDecal_.empty() && CurrenDataDecal.count(openedDecal_)) return openedDecal_;
    for (const auto& r : CurrentData)
        if (r && CurrenDataDecal.count(r->Id())) return r->Id();
    return std::string();
}
