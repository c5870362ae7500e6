#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "game/customisation/ItemUIElementData.h"
#include "game/ui/BaseUIElement.h"
#include "game/ui/ButtonUI.h"

// One slot of the weapon shop's equipped row; a click raises the held weapon's id.
class EquipUIElement : public BaseUIElement {
    GT_TYPE(EquipUIElement, BaseUIElement)
public:
    engine::Ref<engine::Image> itemImage;
    ButtonUI mainBtn;
    engine::Ref<engine::Image> imgBorder;
    engine::Color border{1, 1, 1, 1};
    engine::Color borderClicked{1, 0.85f, 0.2f, 1};
    engine::Event<const std::string&> OnClick;

    ItemUIElementData* Data() const { return itemSelect_.get(); }
    int Index() const { return index_; }
    // Without data only the picture goes; the held item and index stay.
    void Initialize(std::shared_ptr<ItemUIElementData> data, int index);
    void Initialize() { UpdateImage(nullptr); }
    void UpdateImage(std::shared_ptr<engine::Sprite> sprite);
    void RemoveEquip();
    void ClickEvt();
    void ClickCallback(const std::string& id);

protected:
    void Start() override;

private:
    std::shared_ptr<ItemUIElementData> itemSelect_;
    int index_ = 0;
};
