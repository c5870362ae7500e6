/*
 * Turns clicks on the camera buttons into SwitchToCameraAngle events and keeps at most one of them
 * marked as selected.
 */
#include "game/customisation/livery/MoveStickerSection.h"

GT_DEFINE_TYPE(MoveStickerSection, "MoveStickerSection") {
    t.Field("camPositionBtns", &MoveStickerSection::camPositionBtns)
        .Field("UpHoldBtn", &MoveStickerSection::UpHoldBtn)
        .Field("DownHoldBtn", &MoveStickerSection::DownHoldBtn)
        .Field("LeftHoldBtn", &MoveStickerSection::LeftHoldBtn)
        .Field("RightHoldBtn", &MoveStickerSection::RightHoldBtn);
}

void MoveStickerSection::Initialize() {
    for (auto& b : camPositionBtns)
        if (SelectableCamPositonBtn* btn = b.Get()) {
            // Wires the button's own click, without which OnBtnClickedEvt would not be raised.
            btn->Initialize();
            btn->OnBtnClickedEvt.AddOnce(this, &MoveStickerSection::OnCamPositionBtnClicked);
        }
}

void MoveStickerSection::OnCamPositionBtnClicked(SelectableButton* button) {
    // Clearing the whole group first means the clicked button's former state does not matter.
    for (auto& b : camPositionBtns)
        if (b) b->SetIsSelected(false);
    auto* cam = dynamic_cast<SelectableCamPositonBtn*>(button);
    if (!cam) return;
    cam->SetIsSelected(true);
    // Raised after the marks are updated, so listeners see the new selection.
    SwitchToCameraAngle.Raise(cam->CameraAngle());
}
