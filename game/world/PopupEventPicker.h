#pragma once
#include "engine/core/Component.h"

// Stands in for the world-event director's popup choice: opens an available popup event after
// every `interval` seconds the player spends on foot.
class PopupEventPicker : public engine::Component {
    GT_TYPE(PopupEventPicker, engine::Component)
public:
    float interval = 180;
    float elapsed = 0;

protected:
    void Update() override;
};
