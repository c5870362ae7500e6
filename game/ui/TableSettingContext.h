#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

// The settings screen's context.
class TableSettingContext : public engine::Component {
    GT_TYPE(TableSettingContext, engine::Component)
public:
    // True when the screen opens, false when it is saved or exited.
    engine::Event<bool> OnSettingOpenEvt;

    void Initialize() {}
    // Shows the screen.
    void OpenSetting();
    void CloseSetting();
};
