#pragma once
#include <string>

#include "engine/core/Event.h"

// Activity records: what happened, as plain values. Kind numbers are part of the records' meaning.
struct Activity_FinishMinigame {
    enum Id : int { DANCE_STAGE, A_FLAPPYGAME, A_PLANESHOOTER, G_PUSHUP, SHOOTING_RANGE };
    Id id{};
    int score = 0;
    int moneyEarn = 0;
    bool isWin = false;
};
struct Activity_InteractGameplayUI {
    enum Id : int { OPEN_PHONE, PAUSE_GAME, HEAL, CRANE, LUCKY_WHEEL };
    Id id{};
};
struct Activity_PhoneInteraction {
    enum Id : int { CALL_CAR, NAVIGATION, BULLET_SHOP, SETTINGS, CLOSE, LUCKY_WHEEL };
    enum NavigationId : int { NIGHT_CLUB, GYM_CENTER, JOB_CENTER, BARBER_SHOP };
    Id id{};
    NavigationId navId{};
};
struct Activity_NavigationUI {
    enum Id : int { NIGHT_CLUB, GYM_CENTER, JOB_CENTER, BARBER_SHOP, SHOOTING_RANGE, HIDEOUT };
    enum Action : int { OPEN_PANEL, WATCH_INTRO, USE_FAST_TRAVEL };
    Id id{};
    Action action{};
};
struct Activity_GameEvent_PlayerKill {
    enum Id : int { CIVILIAN, POLICE, CAR };
    Id id{};
};
struct Activity_GameEvent_PlayerStatus {
    enum Id : int { DEAD_BY_BOUNDARY, DEAD_BY_FIREARM, DEAD_BY_EXPLOSION, REVIVE };
    Id id{};
};
struct Activity_GameEvent_PlayerVehicle {
    enum Id : int { ENTER_CAR, HIJACK_CAR, EXIT_CAR };
    Id id{};
};
struct Activity_GameEvent_Teleport {
    enum Id : int { HIDEOUT, NIGHT_CLUB, GYM_CENTER, JOB_CENTER, BARBER_SHOP, SHOOTING_RANGE };
    Id id{};
    bool isEnter = false;
};
struct Activity_GameEvent_Mission {
    enum Id : int { KILL_TARGET, GO_TO_DESTINATION, SURVIVAL, TAXI_DRIVER };
    enum Progress : int { START, ON_GOING, FINISH_SUCCESS, FINISH_FAIL };
    Id id{};
    std::string randomMission;
    int progressNumb = 0;
    Progress progress{};
};
struct Activity_IngamePurchase {
    enum Id : int { PURCHASE_ITEM, EQUIP_ITEM, PURCHASE_CONSUMABLE };
    Id id{};
    std::string itemId;
};
struct Activity_GameEvent_LuckySpin {
    enum Id : int { OPEN_LUCKY_SPIN, DRAW_FREE_SPIN, DRAW_REWARD_SPIN, CLOSE };
    Id id{};
};

// The one place where activity becomes analytics event names. Each record is sent as one custom
// event (name only) and some also ask the ads policy for an interstitial, after the event.
class GameActivityTracker {
public:
    class InternalTracker {
    public:
        void HandleTrack(const Activity_FinishMinigame& a);
        void HandleTrack(const Activity_InteractGameplayUI& a);
        void HandleTrack(const Activity_PhoneInteraction& a);
        void HandleTrack(const Activity_NavigationUI& a);
        void HandleTrack(const Activity_GameEvent_PlayerKill& a);
        void HandleTrack(const Activity_GameEvent_PlayerStatus& a);
        void HandleTrack(const Activity_GameEvent_PlayerVehicle& a);
        void HandleTrack(const Activity_GameEvent_Teleport& a);
        void HandleTrack(const Activity_GameEvent_Mission& a);
        void HandleTrack(const Activity_IngamePurchase& a);
        void HandleTrack(const Activity_GameEvent_LuckySpin& a);
        static void TriggerAdsEvent();
    };

    // A record type without a handler is ignored.
    template <class T>
    static void CallEvent(const T& record) {
        if constexpr (requires(InternalTracker& t) { t.HandleTrack(record); }) internalTracker_.HandleTrack(record);
    }

    // Asks for an interstitial; the in-game ads policy listens.
    static engine::Event<>& OnTriggerAdsEvent() { return onTriggerAdsEvent_; }

    // The shop's ammunition purchases reach the tracker through its hook.
    static void InstallPurchaseTracker();

private:
    static inline InternalTracker internalTracker_;
    static inline engine::Event<> onTriggerAdsEvent_;
};
