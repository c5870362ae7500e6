/*
 * Hooks a tab's button and raises the stored type's id, read at click time, so a later Initialize
 * changes what is raised.
 */
#include "game/customisation/TabUI.h"

GT_DEFINE_TYPE(TabUI, "TabUI") {
    t.Field("mainBtn", &TabUI::mainBtn);
}

void TabUI::Start() {
    mainBtn.ClickButton([this] { OnButtonClicked(); });
}

void TabUI::Initialize(const TabUIData& data) {
    BaseUIElement::Initialized();
    _tabData = data;
}

void TabUI::OnButtonClicked() {
    OnClickEvt.Raise(_tabData.Id());
}
