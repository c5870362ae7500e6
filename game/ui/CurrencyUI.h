#pragma once
#include <memory>

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/framework/items/ItemData.h"
#include "game/ui/ButtonUI.h"

// An amount of one currency with an add button beside it (top bars, shops).
struct CurrencyUI {
    GT_RECORD(CurrencyUI)
public:
    ButtonUI BtnAdd;
    std::shared_ptr<CurrencyData> currencyData;
    engine::Ref<engine::Text> textCount;

    // Truncated toward zero: 2999.99 shows 2999.
    void ShowCount(float count) const;
    static std::string CountText(float count);
};
