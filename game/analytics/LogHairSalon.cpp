/*
 * Passes each item id from the salon's equip event to the tracker as an EQUIP_ITEM record, from
 * Start until the component is destroyed; if no salon context is found, nothing is subscribed or
 * reported.
 */
#include "game/analytics/LogHairSalon.h"

#include "game/activity/GameActivityTracker.h"
#include "game/analytics/LogSources.h"
#include "game/customisation/salon/HaiSalonUIContext.h"

GT_DEFINE_TYPE(LogHairSalon, "LogHairSalon") {
    t.Field("haiSalonUIContext", &LogHairSalon::haiSalonUIContext);
}

void LogHairSalon::Start() {
    if (HaiSalonUIContext* salon = analytics::SourceOrWarn(*this, haiSalonUIContext, "haiSalonUIContext"))
        salon->OnEquipItem.Add(this, &LogHairSalon::OnEquipItem);
}

void LogHairSalon::OnDestroy() {
    if (HaiSalonUIContext* salon = haiSalonUIContext.Get()) salon->OnEquipItem.Remove(this, &LogHairSalon::OnEquipItem);
}

void LogHairSalon::OnEquipItem(const std::string& id) {
    GameActivityTracker::CallEvent(Activity_IngamePurchase{Activity_IngamePurchase::EQUIP_ITEM, id});
}
