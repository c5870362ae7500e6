/*
 * Names the fields of a shop offer and its payment options, and lets code overwrite them.
 */
#include "game/framework/items/ShopItemData.h"

GT_DEFINE_TYPE(ShopPaymentOption, "ShopPaymentOption") {
    t.Field("CurrencyData", &ShopPaymentOption::CurrencyData).Field("Quantity", &ShopPaymentOption::Quantity);
}

// Replaces currency and amount together, so a new currency is not paired with an old quantity.
void ShopPaymentOption::UpdateData(std::shared_ptr<::CurrencyData> currency, int count) {
    CurrencyData = std::move(currency);
    Quantity = count;
}

GT_DEFINE_TYPE(ShopItemData, "ShopItemData") {
    t.Field("Id", &ShopItemData::Id)
        .Field("ItemData", &ShopItemData::ItemData)
        .Field("Options", &ShopItemData::Options);
}

// Replaces the whole option list instead of appending; ItemData is left untouched.
void ShopItemData::UpdateData(const std::string& id, std::vector<ShopPaymentOption> options) {
    Id = id;
    Options = std::move(options);
}
