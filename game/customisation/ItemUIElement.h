#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "game/customisation/ItemUIElementData.h"
#include "game/ui/BaseUIElement.h"
#include "game/ui/ButtonUI.h"

// A cell of a shop grid; a click raises the cell.
class ItemUIElement : public BaseUIElement {
    GT_TYPE(ItemUIElement, BaseUIElement)
public:
    ButtonUI mainBtn;
    engine::Event<ItemUIElement*> OnClickEvt;

    // The engine button inside, for the main-menu tutorial's highlight.
    engine::Button* MainButton() const { return mainBtn.button.Get(); }
    // The record the cell shows; the screen owns it. Null until filled.
    ItemUIElementData* Data() const { return _data.get(); }
    virtual bool IsSelected() const { return _isSelected; }
    virtual void SetIsSelected(bool selected) { _isSelected = selected; }
    bool IsBought() const { return _data && _data->IsBought; }
    virtual void SetIsBought(bool bought);
    virtual void Initialized(std::shared_ptr<ItemUIElementData> data) { _data = std::move(data); }
    using BaseUIElement::Initialized;
    void OnItemButtonClicked() { OnClickEvt.Raise(this); }

protected:
    void Start() override;

    bool _isSelected = false;
    std::shared_ptr<ItemUIElementData> _data;
};
