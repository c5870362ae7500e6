/*
 * Fills and empties one slot and tints its frame; the held record feeds the picture, the click
 * event and the frame test. A click raises the id but leaves the frame alone: the colour changes
 * when ClickCallback is handed the chosen id, so whoever listens has to pass that id back to the
 * slots.
 */
#include "game/customisation/EquipUIElement.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(EquipUIElement, "EquipUIElement") {
    t.Field("itemImage", &EquipUIElement::itemImage)
        .Field("mainBtn", &EquipUIElement::mainBtn)
        .Field("imgBorder", &EquipUIElement::imgBorder)
        .Field("border", &EquipUIElement::border)
        .Field("borderClicked", &EquipUIElement::borderClicked);
}

void EquipUIElement::Start() {
    mainBtn.ClickButton([this] { ClickEvt(); });
}

void EquipUIElement::Initialize(std::shared_ptr<ItemUIElementData> data, int index) {
    if (!data) {
        UpdateImage(nullptr);
        return;
    }
    itemSelect_ = std::move(data);
    index_ = index;
    UpdateImage(itemSelect_->Icon());
}

void EquipUIElement::UpdateImage(std::shared_ptr<engine::Sprite> sprite) {
    engine::Image* image = itemImage.Get();
    if (!image) return;
    // Without a sprite the object is hidden, and the old sprite stays on the image until a new one
    // replaces it.
    image->GetGameObject().SetActive(sprite != nullptr);
    if (sprite) image->sprite = std::move(sprite);
}

void EquipUIElement::RemoveEquip() {
    itemSelect_.reset();
    UpdateImage(nullptr);
    if (engine::Image* frame = imgBorder.Get()) frame->SetColor(border);
}

void EquipUIElement::ClickEvt() {
    if (itemSelect_) OnClick.Raise(itemSelect_->Id());
}

void EquipUIElement::ClickCallback(const std::string& id) {
    if (engine::Image* frame = imgBorder.Get())
        frame->SetColor(itemSelect_ && itemSelect_->Id() == id ? borderClicked : border);
}
