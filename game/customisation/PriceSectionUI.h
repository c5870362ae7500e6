#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

// A one-line money row: "Passenger N" and a coin amount.
class PriceSectionUI : public engine::Component {
    GT_TYPE(PriceSectionUI, engine::Component)
public:
    engine::Ref<engine::Text> passenger;
    engine::Ref<engine::Text> textCoin;

    // Shows the row with count coins for passenger `number`.
    void ShowCoin(int number, int count);
};
