/*
 * Describes a shop offer, which ties one catalogue item to a list of prices, each a currency with
 * an amount.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/framework/items/ItemData.h"

struct ShopPaymentOption {
    GT_RECORD(ShopPaymentOption)
public:
    // The leading :: reaches the class, because the member of the same name hides it inside this
    // struct.
    std::shared_ptr<::CurrencyData> CurrencyData;
    int Quantity = 0;

    void UpdateData(std::shared_ptr<::CurrencyData> currency, int count);
};

// One shop offer. Only the first payment option is ever charged.
class ShopItemData : public engine::Asset {
    GT_TYPE(ShopItemData, engine::Asset)
public:
    std::string Id;
    // May be null; ItemManagerBase passes over such offers when it matches by item, type or group.
    std::shared_ptr<::ItemData> ItemData;
    std::vector<ShopPaymentOption> Options;

    void UpdateData(const std::string& id, std::vector<ShopPaymentOption> options);
};
