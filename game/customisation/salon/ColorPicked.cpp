/*
 * Fills and marks a fixed pool of colour swatches. CreateItem has to build the pool first; the
 * owner then sets datas and currentPicked and calls ShowPage, which binds a record and a callback
 * to each swatch it shows. A click travels from the swatch to PickedColorEvt, which stores the
 * pick, tells listeners through OnPickedColor and redraws the marks.
 */
#include "game/customisation/salon/ColorPicked.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

GT_DEFINE_TYPE(ColorPickedItem, "ColorPickedItem") {
    t.Field("mainBtn", &ColorPickedItem::mainBtn)
        .Field("img", &ColorPickedItem::img)
        .Field("objSelect", &ColorPickedItem::objSelect);
}

GT_DEFINE_TYPE(ColorPicked, "ColorPicked") {
    t.Field("maxItem", &ColorPicked::maxItem).Field("parent", &ColorPicked::parent).Field("refItem", &ColorPicked::refItem);
}

void ColorPickedItem::Start() {
    mainBtn.ClickButton([this] { ClickBtnEvt(); });
}

void ColorPickedItem::Init(std::shared_ptr<HairColorItem> color,
                           std::function<void(const std::shared_ptr<HairColorItem>&)> callback) {
    // ShowPage binds the same swatch again and again; without the clear, one click would call
    // every callback added so far.
    OnClickBtn.Clear();
    OnClickBtn.Add(this, std::move(callback));
    itemdata_ = std::move(color);
    if (engine::Image* i = img.Get()) i->sprite = itemdata_ ? itemdata_->color : nullptr;
}

void ColorPickedItem::ClickBtnEvt() {
    OnClickBtn.Raise(itemdata_);
}

void ColorPickedItem::ShowSelect(bool value) const {
    if (engine::GameObject* mark = objSelect.Get()) mark->SetActive(value);
}

void ColorPicked::CreateItem() {
    for (int i = 0; i < maxItem; ++i) {
        engine::GameObject* obj = engine::Instantiate(refItem, parent.Get());
        ColorPickedItem* item = obj ? obj->GetComponent<ColorPickedItem>() : nullptr;
        // Stops at the first failed swatch; those already made stay in colors_ and ShowPage still
        // uses them.
        GT_CFAIL_IF(!item, "the swatch template " << refItem.address << " makes no ColorPickedItem");
        colors_.emplace_back(item);
    }
}

void ColorPicked::ShowPage() {
    for (size_t k = 0; k < colors_.size(); ++k) {
        ColorPickedItem* item = colors_[k].Get();
        if (!item) continue;
        // With maxItem 5 and 3 records, swatches 0 to 2 show and 3 and 4 are hidden; a null record
        // hides its swatch too.
        const bool shown = k < datas.size() && static_cast<int>(k) < maxItem && datas[k];
        item->GetGameObject().SetActive(shown);
        if (!shown) continue;
        item->Init(datas[k], [this](const std::shared_ptr<HairColorItem>& c) { PickedColorEvt(c); });
        item->ShowSelect(currentPicked && datas[k]->id == currentPicked->id);
    }
}

void ColorPicked::PickedColorEvt(const std::shared_ptr<HairColorItem>& color) {
    currentPicked = color;
    OnPickedColor.Raise(color);
    SetSelect();
}

void ColorPicked::SetSelect() {
    for (auto& ref : colors_)
        if (ColorPickedItem* item = ref.Get())
            item->ShowSelect(item->itemdata() && currentPicked && item->itemdata()->id == currentPicked->id);
}
