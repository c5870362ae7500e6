#pragma once
#include "engine/core/Event.h"
#include "game/ui/BaseUIElement.h"
#include "game/ui/ButtonUI.h"

// Previous and next page buttons.
class SwitchPageUIElement : public BaseUIElement {
    GT_TYPE(SwitchPageUIElement, BaseUIElement)
public:
    ButtonUI nextBtn;
    ButtonUI previousBtn;
    engine::Event<> OnNextBtnClickEvt;
    engine::Event<> OnPreviousBtnClickEvt;

    void Initialized() override;
    // Previous shows off the first page, next off the last.
    void SetActiveSwitchPageBtn(int page, int maxPage) const;
};
