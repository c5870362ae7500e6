#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/customisation/TabUIData.h"
#include "game/ui/BaseUIElement.h"
#include "game/ui/ButtonUI.h"

// A shop tab: one item type; a click raises the type's id ("" without a type).
class TabUI : public BaseUIElement {
    GT_TYPE(TabUI, BaseUIElement)
public:
    ButtonUI mainBtn;
    engine::Event<const std::string&> OnClickEvt;

    const TabUIData& TabData() const { return _tabData; }
    virtual bool IsSelected() const { return _isSelected; }
    virtual void SetIsSelected(bool selected) { _isSelected = selected; }
    virtual void Initialize(const TabUIData& data);
    virtual void OnButtonClicked();

protected:
    void Start() override;

    TabUIData _tabData;
    bool _isSelected = false;
};
