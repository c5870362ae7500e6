/*
 * Repeats a press as events: while the pointer flag is set, the physics step raises OnBtnHoldEvt.
 */
#include "game/customisation/livery/HoldButton.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(HoldButton, "HoldButton") {}

void HoldButton::FixedUpdate() {
    if (!_isHold) return;
    GT_CLOG_DEBUG("HOLD");
    OnBtnHoldEvt.Raise();
}
