/*
 * Joins a button to a price label and turns float prices into text. SetCost keeps the number and
 * the label in step, while SetText changes the label alone.
 */
#include "game/customisation/BuyButton.h"

#include <cmath>
#include <charconv>
#include <system_error>

GT_DEFINE_TYPE(BuyButton, "BuyButton") {
    t.Field("mainBtn", &BuyButton::mainBtn).Field("moneyText", &BuyButton::moneyText).Field("Cost", &BuyButton::Cost);
}

void BuyButton::Initialize(std::function<void()> action) const {
    // An empty action is not passed on to the button.
    if (action) mainBtn.ClickButton(std::move(action));
}

std::string BuyButton::FloatText(float value) {
    // Handled apart because std::to_chars would spell these values "nan" and "inf".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The shortest text that reads back as the same float; whole numbers have no point.
    char buf[64];
    // No terminator is written, so the string is built up to the returned end.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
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
    // Without a label, SetCost still stores the price.
    if (engine::Text* t = moneyText.Get()) t->SetText(text);
}
