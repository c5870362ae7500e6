#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// One stat bar: a fill and the value as text.
class WeaponStartUI : public engine::Component {
    GT_TYPE(WeaponStartUI, engine::Component)
public:
    engine::Ref<engine::Image> percent;
    engine::Ref<engine::Text> startUI;

    // A maximum of 0 hides the bar; the fill is value ÷ maximum within 0..1.
    void ShowStart(float value, float maximum);
};
