/*
 * Turns a float amount into whole-number text and writes it to the label when one is set.
 */
#include "game/ui/CurrencyUI.h"

#include <cmath>

GT_DEFINE_TYPE(CurrencyUI, "CurrencyUI") {
    t.Field("BtnAdd", &CurrencyUI::BtnAdd)
        .Field("currencyData", &CurrencyUI::currencyData)
        .Field("textCount", &CurrencyUI::textCount);
}

std::string CurrencyUI::CountText(float count) {
    if (!std::isfinite(count)) return "0";
    // Past what an int64 holds the amount is shown capped rather than overflowing.
    const double t = std::trunc(static_cast<double>(count));
    // 9.0e18 lies below the int64 limit of about 9.22e18, so the cast stays in range: 1e20 shows
    // 9000000000000000000.
    const double capped = std::fmax(std::fmin(t, 9.0e18), -9.0e18);
    return std::to_string(static_cast<long long>(capped));
}

void CurrencyUI::ShowCount(float count) const {
    if (engine::Text* text = textCount.Get()) text->SetText(CountText(count));
}
