/*
 * Joins the buy and equip events of two shop contexts into purchase records for
 * GameActivityTracker. Both contexts feed the same two handlers, so a record carries the item id
 * but not which context it came from.
 */
#include "game/analytics/LogBuyItem.h"

#include "game/activity/GameActivityTracker.h"
#include "game/analytics/LogSources.h"
#include "game/customisation/CarCustomizeContext.h"
#include "game/customisation/ShopUIContext.h"

GT_DEFINE_TYPE(LogBuyItem, "LogBuyItem") {
    t.Field("context", &LogBuyItem::context).Field("carCustomizeContext", &LogBuyItem::carCustomizeContext);
}

void LogBuyItem::Start() {
    // Each source is handled on its own, so a missing one does not stop the other from being
    // reported. The event names differ in spelling between the two contexts.
    if (ShopUIContext* shops = analytics::SourceOrWarn(*this, context, "context")) {
        shops->OnEquipUICustomization.Add(this, &LogBuyItem::OnEquipItem);
        shops->OnBuyUICustomizatiom.Add(this, &LogBuyItem::OnBuyItem);
    }
    if (CarCustomizeContext* parts = analytics::SourceOrWarn(*this, carCustomizeContext, "carCustomizeContext")) {
        parts->OnEquipUICustomizatiom.Add(this, &LogBuyItem::OnEquipItem);
        parts->OnBuyUICustomizatiom.Add(this, &LogBuyItem::OnBuyItem);
    }
}

void LogBuyItem::OnDestroy() {
    // A context that is already gone is skipped; otherwise these calls mirror the ones in Start.
    if (ShopUIContext* shops = context.Get()) {
        shops->OnEquipUICustomization.Remove(this, &LogBuyItem::OnEquipItem);
        shops->OnBuyUICustomizatiom.Remove(this, &LogBuyItem::OnBuyItem);
    }
    if (CarCustomizeContext* parts = carCustomizeContext.Get()) {
        parts->OnEquipUICustomizatiom.Remove(this, &LogBuyItem::OnEquipItem);
        parts->OnBuyUICustomizatiom.Remove(this, &LogBuyItem::OnBuyItem);
    }
}

void LogBuyItem::OnEquipItem(const std::string& id) {
    GameActivityTracker::CallEvent(Activity_IngamePurchase{Activity_IngamePurchase::EQUIP_ITEM, id});
}

void LogBuyItem::OnBuyItem(const std::string& id) {
    GameActivityTracker::CallEvent(Activity_IngamePurchase{Activity_IngamePurchase::PURCHASE_ITEM, id});
}
