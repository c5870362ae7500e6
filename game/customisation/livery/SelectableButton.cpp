/*
 * Forwards a click with the button itself as argument, leaving the selection to the listener.
 */
#include "game/customisation/livery/SelectableButton.h"

#include "engine/core/GameObject.h"

GT_DEFINE_TYPE(SelectableButton, "SelectableButton") {
    t.Field("mainBtn", &SelectableButton::mainBtn).Field("selectImage", &SelectableButton::selectImage);
}

void SelectableButton::SetIsSelected(bool selected) {
    _isSelected = selected;
    if (engine::Image* mark = selectImage.Get()) mark->GetGameObject().SetActive(selected);
}

void SelectableButton::Initialize() {
    // Both Start and an owner may call this; a second listener would raise the event twice per
    // click.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = mainBtn.Get()) b->onClick.AddListener(this, [this] { OnBtnClickedEvt.Raise(this); });
}
