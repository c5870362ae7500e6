/*
 * Reports presses of the phone's buttons, heard on the static PhoneEvent hub. Start and OnDestroy
 * mirror each other over four events, and each handler passes a fixed id to Send. The maps table
 * is checked for duplicates in Awake and read by GetKey, while the handlers send without
 * consulting it.
 */
#include "game/analytics/LogPhoneInteraction.h"

#include "game/analytics/LogSources.h"
#include "game/framework/PhoneEvent.h"

GT_DEFINE_TYPE(LogPhoneInteraction::NavigationKeyMapping, "LogPhoneInteraction.NavigationKeyMapping") {
    t.Field("RawKey", &LogPhoneInteraction::NavigationKeyMapping::RawKey)
        .Field("MapKey", &LogPhoneInteraction::NavigationKeyMapping::MapKey);
}
GT_DEFINE_TYPE(LogPhoneInteraction, "LogPhoneInteraction") {
    t.Field("maps", &LogPhoneInteraction::maps);
}

namespace {
void Send(Activity_PhoneInteraction::Id id) {
    // None of the four handlers receives a key, so there is nothing to look up and the place is a
    // constant.
    GameActivityTracker::CallEvent(Activity_PhoneInteraction{id, Activity_PhoneInteraction::NIGHT_CLUB});
}
}  // namespace

void LogPhoneInteraction::Awake() {
    analytics::WarnDuplicateKeys(*this, maps, [](const NavigationKeyMapping& m) { return m.RawKey; }, "maps");
}

void LogPhoneInteraction::Start() {
    // The hub is static, so there is no instance to wait for and no reference to test.
    PhoneEvent::OnCallVehicle.Add(this, &LogPhoneInteraction::OnCallVehicle);
    PhoneEvent::OnClickCloseButton.Add(this, &LogPhoneInteraction::OnClickClose);
    PhoneEvent::OnOpenShopWeapon.Add(this, &LogPhoneInteraction::OnOpenShopWeapon);
    PhoneEvent::OnOpenLuckySpin.Add(this, &LogPhoneInteraction::OnOpenLuckySpin);
}

void LogPhoneInteraction::OnDestroy() {
    PhoneEvent::OnCallVehicle.Remove(this, &LogPhoneInteraction::OnCallVehicle);
    PhoneEvent::OnClickCloseButton.Remove(this, &LogPhoneInteraction::OnClickClose);
    PhoneEvent::OnOpenShopWeapon.Remove(this, &LogPhoneInteraction::OnOpenShopWeapon);
    PhoneEvent::OnOpenLuckySpin.Remove(this, &LogPhoneInteraction::OnOpenLuckySpin);
}

// Keys are compared exactly, case included. The result alone does not tell a missing key from one
// mapped to NIGHT_CLUB.
Activity_PhoneInteraction::NavigationId LogPhoneInteraction::GetKey(const std::string& key) const {
    for (const NavigationKeyMapping& m : maps)
        if (m.RawKey == key) return m.MapKey;
    return Activity_PhoneInteraction::NIGHT_CLUB;
}

// The float is accepted only to match the event's signature; it does not reach the record.
void LogPhoneInteraction::OnCallVehicle(float) { Send(Activity_PhoneInteraction::CALL_CAR); }
void LogPhoneInteraction::OnClickClose() { Send(Activity_PhoneInteraction::CLOSE); }
void LogPhoneInteraction::OnOpenShopWeapon() { Send(Activity_PhoneInteraction::BULLET_SHOP); }
void LogPhoneInteraction::OnOpenLuckySpin() { Send(Activity_PhoneInteraction::LUCKY_WHEEL); }
