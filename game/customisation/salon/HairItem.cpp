/*
 * Binds a reusable cell to a style record and shows its selected and worn marks, which CheckState
 * redraws after a change made through Init or SetSelect.
 */
#include "game/customisation/salon/HairItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

GT_DEFINE_TYPE(HairItem, "HairItem") {
    t.Field("mainBtn", &HairItem::mainBtn)
        .Field("ObjSelect", &HairItem::ObjSelect)
        .Field("ObjBought", &HairItem::ObjBought)
        .Field("img", &HairItem::img);
}

void HairItem::Start() {
    mainBtn.ClickButton([this] { ClickBtnCallback(); });
}

void HairItem::Init(std::shared_ptr<Hair> hair, std::function<void(HairItem*)> callback) {
    if (!hair) return;
    hairdata_ = std::move(hair);
    // Cells are bound again on each page change, so old callbacks must go or one click would fire
    // several.
    OnClick.Clear();
    OnClick.Add(this, std::move(callback));
    if (engine::Image* i = img.Get(); i && hairdata_->icon) i->sprite = hairdata_->icon;
    CheckState();
}

void HairItem::SetSelect(bool value) {
    isSelect_ = value;
    CheckState();
}

void HairItem::CheckState() const {
    if (engine::GameObject* s = ObjSelect.Get()) s->SetActive(isSelect_);
    if (engine::GameObject* b = ObjBought.Get()) b->SetActive(IsBought());
}

void HairItem::ClickBtnCallback() {
    if (isSelect_) return;
    // The screen's handler clears the selection of every cell, this one included, so the cell
    // marks itself afterwards.
    OnClick.Raise(this);
    SetSelect(true);
}
