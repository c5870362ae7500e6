#include "game/customisation/BuyButton.h"

#include <cmath>
#include <cstdio>

GT_DEFINE_TYPE(BuyButton, "BuyButton") {
    t.Field("mainBtn", &BuyButton::mainBtn).Field("moneyText", &BuyButton::moneyText).Field("Cost", &BuyButton::Cost);
}

void BuyButton::Initialize(std::function<void()> action) const {
    if (action) mainBtn.ClickButton(std::move(action));
}

std::string BuyButton::FloatText(float value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buf[32];
    // Shortest form that reads back as the same float, without a trailing ".0".
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
}

void BuyButton::SetCost(float amount) {
    Cost = amount;
    SetText(FloatText(amount));
}

std::string BuyButton::Text() const {
    engine::Text* t = moneyText.Get();
    return t ? t->GetText() : std::string();
}

void BuyButton::SetText(const std::string& text) const {
    if (engine::Text* t = moneyText.Get()) t->SetText(text);
}
