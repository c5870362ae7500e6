/*
 * Drives the salon screen from one selection, a style and one of its colours, held in
 * currentSelect_ and idColorSelect_. Init wires the buttons and builds the cells once; ShowTalbe
 * then resets the selection to the worn hair for each visit. Clicks on cells and swatches change
 * the selection, refresh the price and go out as events for the owner to preview. Buying raises
 * OnBuyItem, and the records change only when BuyHairCallbackEvt is called back. Those records are
 * shared with the controller, so both see the change.
 */
#include "game/customisation/salon/HairSalonUI.h"

#include <algorithm>
#include <sstream>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/customisation/salon/ColorPicked.h"
#include "game/customisation/salon/HairItem.h"

GT_DEFINE_TYPE(HairSalonUI, "HairSalonUI") {
    t.Field("BtnOutHariSalon", &HairSalonUI::BtnOutHariSalon)
        .Field("BtnBuy", &HairSalonUI::BtnBuy)
        .Field("refItem", &HairSalonUI::refItem)
        .Field("maxItem", &HairSalonUI::maxItem)
        .Field("BtnNext", &HairSalonUI::BtnNext)
        .Field("BtnPrevious", &HairSalonUI::BtnPrevious)
        .Field("parents", &HairSalonUI::parents)
        .Field("colorPicked", &HairSalonUI::colorPicked)
        .Field("textPrice", &HairSalonUI::textPrice)
        .Field("coinUI", &HairSalonUI::coinUI);
}

int HairSalonUI::LastPage() const {
    if (maxItem <= 0 || data_.empty()) return 0;
    // Rounds the page count up, then turns it into a zero-based index: with maxItem 4, 9 hairs
    // give (9 + 3) / 4 - 1 = 2 and 8 hairs give 11 / 4 - 1 = 1.
    return static_cast<int>((data_.size() + static_cast<size_t>(maxItem) - 1) / static_cast<size_t>(maxItem)) - 1;
}

// Meant to run once, since CreateItem appends a new set of cells each time.
void HairSalonUI::Init(std::vector<std::shared_ptr<Hair>> hairs) {
    GetGameObject().SetActive(false);
    BtnOutHariSalon.ClickButton([this] { OnOutHairSalon.Raise(); });
    BtnNext.ClickButton([this] { NextCallback(); });
    BtnPrevious.ClickButton([this] { PreviousCallback(); });
    BtnBuy.ClickButton([this] { BuyItemEvt(); });
    if (ColorPicked* bar = colorPicked.Get()) bar->OnPickedColor.Add(this, &HairSalonUI::PickColorEvt);
    coinUI.BtnAdd.ClickButton([this] {
        // Falls back to the key the controller uses for its coin count when coinUI has no currency
        // data.
        OnAddCurrency.Raise(coinUI.currencyData ? coinUI.currencyData->CurrencyId : std::string("COIN_TYPE"));
    });
    data_ = std::move(hairs);
    SelectWorn(nullptr);
    CreateItem();
    currentPage_ = 0;
    ShowPage();
    ActiveButton();
    if (ColorPicked* bar = colorPicked.Get()) bar->CreateItem();
}

void HairSalonUI::OnDestroy() {
    if (ColorPicked* bar = colorPicked.Get()) bar->OnPickedColor.RemoveAll(this);
}

void HairSalonUI::SelectWorn(int* page) {
    currentSelect_.reset();
    idColorSelect_.reset();
    int found = 0;
    for (size_t i = 0; i < data_.size(); ++i)
        if (data_[i] && data_[i]->isBought) {
            currentSelect_ = data_[i];
            idColorSelect_ = data_[i]->defaultHairColor;
            // A worn hair at index 6 with maxItem 4 is on page 6 / 4 = 1, which ShowTalbe then
            // opens.
            found = maxItem > 0 ? static_cast<int>(i) / maxItem : 0;
        }
    if (!currentSelect_ && !data_.empty() && data_.front()) {
        currentSelect_ = data_.front();
        idColorSelect_ = currentSelect_->hairColor.empty() ? nullptr : currentSelect_->hairColor.front();
    }
    if (page) *page = found;
}

void HairSalonUI::CreateItem() {
    for (int i = 0; i < maxItem; ++i) {
        engine::GameObject* obj = engine::Instantiate(refItem, parents.Get());
        HairItem* cell = obj ? obj->GetComponent<HairItem>() : nullptr;
        GT_CFAIL_IF(!cell, "the style cell template " << refItem.address << " makes no HairItem");
        hairs_.emplace_back(cell);
    }
}

void HairSalonUI::ShowPage() {
    for (size_t k = 0; k < hairs_.size(); ++k) {
        HairItem* cell = hairs_[k].Get();
        if (!cell) continue;
        // With maxItem 4, cell 0 on page 2 shows hair 8; if there are 9 hairs, cell 1 would be
        // hair 9, past the end, and is hidden.
        const size_t index = k + static_cast<size_t>(maxItem) * static_cast<size_t>(currentPage_);
        if (index >= data_.size()) {
            cell->GetGameObject().SetActive(false);
            continue;
        }
        cell->GetGameObject().SetActive(true);
        cell->Init(data_[index], [this](HairItem* c) { ClickItemEvt(c); });
        cell->SetSelect(currentSelect_ && currentSelect_ == data_[index]);
    }
    BtnBuy.SetActiveBtn(currentSelect_ && !currentSelect_->isBought);
}

void HairSalonUI::ActiveButton() {
    BtnPrevious.SetActiveBtn(currentPage_ > 0);
    BtnNext.SetActiveBtn(currentPage_ < LastPage());
}

void HairSalonUI::NextCallback() {
    currentPage_ = std::min(currentPage_ + 1, LastPage());
    ShowPage();
    ActiveButton();
}

void HairSalonUI::PreviousCallback() {
    currentPage_ = std::max(currentPage_ - 1, 0);
    ShowPage();
    ActiveButton();
}

void HairSalonUI::ShowColors() {
    ColorPicked* bar = colorPicked.Get();
    if (!bar) return;
    bar->datas = currentSelect_ ? currentSelect_->hairColor : std::vector<std::shared_ptr<HairColorItem>>{};
    bar->currentPicked = idColorSelect_;
    bar->ShowPage();
}

void HairSalonUI::ShowTalbe() {
    int page = 0;
    SelectWorn(&page);
    currentPage_ = page;
    ShowPage();
    ActiveButton();
    SetPrice();
    ShowColors();
}

void HairSalonUI::SetPrice() {
    // A style of 300 in a colour of 50 costs 350; without a colour it costs 300, and without a
    // style 0.
    priceBuy_ = currentSelect_ ? static_cast<float>(currentSelect_->price) + (idColorSelect_ ? idColorSelect_->price : 0)
                               : 0;
    if (engine::Text* t = textPrice.Get()) {
        std::ostringstream out;
        out << priceBuy_;
        t->SetText(out.str());
    }
}

void HairSalonUI::ClickItemEvt(HairItem* cell) {
    if (!cell || !cell->HairData()) return;
    currentSelect_ = cell->HairData();
    BtnBuy.SetActiveBtn(!currentSelect_->isBought);
    // This clears the clicked cell too; HairItem::ClickBtnCallback marks it again once this
    // handler returns.
    for (auto& ref : hairs_)
        if (HairItem* c = ref.Get()) c->SetSelect(false);
    // The style goes out before its colour, so the preview has changed hair before it is asked to
    // colour it.
    OnClickItem.Raise(currentSelect_->id);
    idColorSelect_ = currentSelect_->defaultHairColor;
    ShowColors();
    if (idColorSelect_) OnClickColor.Raise(currentSelect_->id, idColorSelect_);
    SetPrice();
}

void HairSalonUI::PickColorEvt(const std::shared_ptr<HairColorItem>& color) {
    if (!currentSelect_ || !color) return;
    idColorSelect_ = color;
    OnClickColor.Raise(currentSelect_->id, color);
    // On the worn style only another colour can be bought: with brown worn, picking red turns Buy
    // on and picking brown turns it off.
    const bool worn = currentSelect_->isBought && currentSelect_->defaultHairColor &&
                      color->id == currentSelect_->defaultHairColor->id;
    BtnBuy.SetActiveBtn(!worn);
    SetPrice();
}

void HairSalonUI::BuyItemEvt() {
    if (!currentSelect_ || !idColorSelect_) return;
    OnBuyItem.Raise(priceBuy_, currentSelect_->id, idColorSelect_->id);
}

void HairSalonUI::BuyHairCallbackEvt(const std::shared_ptr<HairColorItem>& color) {
    // One pass moves the mark: the selected style becomes worn in the colour bought, and the
    // others lose it.
    for (auto& hair : data_) {
        if (!hair) continue;
        hair->isBought = currentSelect_ && hair->id == currentSelect_->id;
        if (hair->isBought) hair->defaultHairColor = color;
    }
    // Redraws the worn marks and turns Buy off, as the selection is now worn.
    ShowPage();
}
