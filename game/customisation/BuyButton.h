#pragma once
#include <functional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonUI.h"

// A buy button with its price.
struct BuyButton {
    GT_RECORD(BuyButton)
public:
    ButtonUI mainBtn;
    engine::Ref<engine::Text> moneyText;
    float Cost = 0;

    void Initialize(std::function<void()> action) const;
    // A whole number prints without a decimal point: 150 → "150", 12.5 → "12.5".
    void SetCost(float amount);
    void SetActive(bool active) const { mainBtn.SetActiveBtn(active); }
    std::string Text() const;
    void SetText(const std::string& text) const;

    // The default decimal form of a float, as the price and stat texts show it.
    static std::string FloatText(float value);
};
