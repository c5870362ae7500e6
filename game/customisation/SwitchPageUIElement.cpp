/*
 * Turns two button clicks into page events and leaves the page number to the listener.
 */
#include "game/customisation/SwitchPageUIElement.h"

GT_DEFINE_TYPE(SwitchPageUIElement, "SwitchPageUIElement") {
    t.Field("nextBtn", &SwitchPageUIElement::nextBtn).Field("previousBtn", &SwitchPageUIElement::previousBtn);
}

void SwitchPageUIElement::Initialized() {
    nextBtn.ClickButton([this] { OnNextBtnClickEvt.Raise(); });
    previousBtn.ClickButton([this] { OnPreviousBtnClickEvt.Raise(); });
}

void SwitchPageUIElement::SetActiveSwitchPageBtn(int page, int maxPage) const {
    // maxPage is the last index, not a count: 0 hides both buttons on page 0.
    previousBtn.SetActiveBtn(page != 0);
    nextBtn.SetActiveBtn(page != maxPage);
}
