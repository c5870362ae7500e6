/*
 * Turns gameplay activity records into named analytics events and, for some of them, asks for an
 * interstitial ad. Each HandleTrack overload looks its record's id up in a name table and passes
 * the name to Send, which logs it and raises the ads event when asked. Purchases come in through a
 * hook set during static initialisation, which wraps them in a record for CallEvent.
 */
#include "game/activity/GameActivityTracker.h"

#include <array>

#include "game/customisation/LogWeaponGameplay.h"
#include "game/services/ThirdPartyPlugin.h"

namespace {

using Tracker = GameActivityTracker::InternalTracker;

// Sends first, asks for the interstitial second; the ask stands without an analytics service.
void Send(const std::string& name, bool interstitial) {
    if (IAnalytics* analytics = ThirdPartyPlugin::Analytics()) analytics->LogEventCustom(name);
    if (interstitial) Tracker::TriggerAdsEvent();
}

// Gives null for an index outside the table, including negative ones, and callers then send
// nothing. The tables are positional, so a new enum value needs its name at the matching place.
template <size_t N>
const char* Pick(const std::array<const char*, N>& names, int index) {
    return index >= 0 && index < static_cast<int>(N) ? names[index] : nullptr;
}

// Each record type numbers its places its own way; the words follow the place.
constexpr std::array<const char*, 6> kTeleportPlaces{"hideout", "nightclub", "gymcenter",
                                                     "jobcenter", "barber", "shooting"};
// Holds the same places as kTeleportPlaces in another order: index 0 is the nightclub here and the
// hideout there. Swapping the tables would mislabel events without any error.
constexpr std::array<const char*, 6> kNavigationPlaces{"nightclub", "gymcenter", "jobcenter",
                                                       "barber", "shooting", "hideout"};

// Registered as the shop's hook when the library loads.
[[maybe_unused]] const bool kPurchaseHookInstalled = (GameActivityTracker::InstallPurchaseTracker(), true);

}  // namespace

// Replaces whatever hook was set before. The cast does not check kind; a value outside the
// purchase table finds no name in Pick.
void GameActivityTracker::InstallPurchaseTracker() {
    LogWeaponGameplay::purchaseTracker = [](int kind, const std::string& itemId) {
        CallEvent(Activity_IngamePurchase{static_cast<Activity_IngamePurchase::Id>(kind), itemId});
    };
}

void Tracker::TriggerAdsEvent() {
    onTriggerAdsEvent_.Raise();
}

void Tracker::HandleTrack(const Activity_FinishMinigame& a) {
    static constexpr std::array<const char*, 5> names{"minigame_done_dance_stage", "minigame_done_flappy",
                                                      "minigame_done_planeshooter", "minigame_done_pushup",
                                                      "minigame_done_shooting"};
    if (const char* n = Pick(names, a.id)) Send(n, false);
}

void Tracker::HandleTrack(const Activity_InteractGameplayUI& a) {
    static constexpr std::array<const char*, 5> names{"main_openphone", "main_pause", "main_heal", "main_crane",
                                                      "main_luckywheel"};
    // Every named button here asks for an interstitial except the lucky wheel, which is just
    // logged.
    if (const char* n = Pick(names, a.id)) Send(n, a.id != Activity_InteractGameplayUI::LUCKY_WHEEL);
}

void Tracker::HandleTrack(const Activity_PhoneInteraction& a) {
    static constexpr std::array<const char*, 6> names{"phone_click_callcar", "phone_click_navigation",
                                                      "phone_click_bulletshop", "phone_click_settings",
                                                      "phone_click_close", "phone_click_lucky"};
    if (const char* n = Pick(names, a.id)) Send(n, false);
}

void Tracker::HandleTrack(const Activity_NavigationUI& a) {
    static constexpr std::array<const char*, 3> actions{"nav_panel_", "nav_intro_", "nav_travel_"};
    // Place and action are looked up separately and both must be known. Id 1 with action 2 gives
    // "nav_travel_gymcenter".
    const char* place = Pick(kNavigationPlaces, a.id);
    const char* action = Pick(actions, a.action);
    if (place && action) Send(std::string(action) + place, false);
}

void Tracker::HandleTrack(const Activity_GameEvent_PlayerKill& a) {
    static constexpr std::array<const char*, 3> names{"pkill_civ", "pkill_police", "pkill_car"};
    if (const char* n = Pick(names, a.id)) Send(n, false);
}

void Tracker::HandleTrack(const Activity_GameEvent_PlayerStatus& a) {
    static constexpr std::array<const char*, 4> names{"pdead_boundary", "pdead_firearm", "pdead_explosion",
                                                      "pdead_revive"};
    // Deaths are logged without an ad; the revive is what asks for one.
    if (const char* n = Pick(names, a.id)) Send(n, a.id == Activity_GameEvent_PlayerStatus::REVIVE);
}

void Tracker::HandleTrack(const Activity_GameEvent_PlayerVehicle& a) {
    static constexpr std::array<const char*, 3> names{"pvehicle_enter", "pvehicle_hijack", "pvehicle_exit"};
    if (const char* n = Pick(names, a.id)) Send(n, false);
}

void Tracker::HandleTrack(const Activity_GameEvent_Teleport& a) {
    const char* place = Pick(kTeleportPlaces, a.id);
    if (!place) return;
    // Id 0 on entering gives "tele_enter_hideout". Both directions ask for an interstitial.
    Send(std::string("tele_") + (a.isEnter ? "enter" : "exit") + "_" + place, true);
}

void Tracker::HandleTrack(const Activity_GameEvent_Mission& a) {
    static constexpr std::array<const char*, 4> kinds{"kill", "goto", "survival", "taxi"};
    static constexpr std::array<const char*, 4> steps{"ms_start_", "ms_prog_", "ms_done_", "ms_fail_"};
    const char* kind = Pick(kinds, a.id);
    if (!kind) return;
    const char* step = Pick(steps, a.progress);
    if (!step) return;
    // Success and failure both count as an ending and ask for an interstitial; starting or
    // progressing does not interrupt the player.
    const bool finished = a.progress == Activity_GameEvent_Mission::FINISH_SUCCESS ||
                          a.progress == Activity_GameEvent_Mission::FINISH_FAIL;
    // Kind 3 at step 2 gives "ms_done_taxi_" followed by randomMission.
    Send(std::string(step) + kind + "_" + a.randomMission, finished);
}

void Tracker::HandleTrack(const Activity_IngamePurchase& a) {
    static constexpr std::array<const char*, 3> names{"buy_item_", "buy_equip_", "buy_consume_"};
    // The item id is appended unchanged, so each item gets its own event name: id 1 with item "x"
    // sends "buy_equip_x". Equipping is the one kind that asks for an interstitial.
    if (const char* n = Pick(names, a.id)) Send(n + a.itemId, a.id == Activity_IngamePurchase::EQUIP_ITEM);
}

void Tracker::HandleTrack(const Activity_GameEvent_LuckySpin& a) {
    static constexpr std::array<const char*, 4> names{"lucky_open", "lucky_draw_free", "lucky_draw_reward",
                                                      "lucky_close"};
    // No spin step asks for an interstitial, in line with the lucky wheel button above.
    if (const char* n = Pick(names, a.id)) Send(n, false);
}
