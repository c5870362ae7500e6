/*
 * Reports how the player uses navigation, by destination. Two signals come from the wired panel
 * and one from the static GameWorldEvent hub; all three bring a destination id and end in Send.
 * Send looks the id up in mappings and drops the signal when there is no entry, so the table
 * decides what is reported.
 */
#include "game/analytics/LogNavigation.h"

#include "game/analytics/LogSources.h"
#include "game/framework/GameWorldEvent.h"
#include "game/ui/UINavigationInfo.h"

GT_DEFINE_TYPE(LogNavigation::Mapping, "LogNavigation.Mapping") {
    t.Field("id", &LogNavigation::Mapping::id).Field("IdMap", &LogNavigation::Mapping::IdMap);
}
GT_DEFINE_TYPE(LogNavigation, "LogNavigation") {
    t.Field("navigationInfo", &LogNavigation::navigationInfo).Field("mappings", &LogNavigation::mappings);
}

void LogNavigation::Awake() {
    analytics::WarnDuplicateKeys(*this, mappings, [](const Mapping& m) { return m.id; }, "mappings");
}

void LogNavigation::Start() {
    UINavigationInfo* panel = analytics::SourceOrWarn(*this, navigationInfo, "navigationInfo");
    if (panel) panel->OnOpenPanelEvt.Add(this, &LogNavigation::OnOpenPanel);
    // Hooked whether or not there is a panel, so intros are still reported when navigationInfo is
    // empty.
    GameWorldEvent::OnStopIntro.Add(this, &LogNavigation::OnStopIntro);
    if (panel) panel->OnFastTravelEvt.Add(this, &LogNavigation::OnFastTravel);
}

void LogNavigation::OnDestroy() {
    if (UINavigationInfo* panel = navigationInfo.Get()) {
        panel->OnOpenPanelEvt.Remove(this, &LogNavigation::OnOpenPanel);
        panel->OnFastTravelEvt.Remove(this, &LogNavigation::OnFastTravel);
    }
    GameWorldEvent::OnStopIntro.Remove(this, &LogNavigation::OnStopIntro);
}

bool LogNavigation::TryGetIdMapping(const std::string& id, Activity_NavigationUI::Id& place) const {
    for (const Mapping& m : mappings)
        if (m.id == id) {
            place = m.IdMap;
            return true;
        }
    // Written on a miss too, so the caller never reads an unset value; only the returned bool
    // tells this from a real night club entry.
    place = Activity_NavigationUI::NIGHT_CLUB;
    return false;
}

void LogNavigation::Send(const std::string& id, Activity_NavigationUI::Action action) const {
    Activity_NavigationUI::Id place;
    // place needs no initial value because TryGetIdMapping sets it on both paths.
    if (TryGetIdMapping(id, place)) GameActivityTracker::CallEvent(Activity_NavigationUI{place, action});
}

void LogNavigation::OnOpenPanel(const std::string& id) { Send(id, Activity_NavigationUI::OPEN_PANEL); }
void LogNavigation::OnStopIntro(const std::string& id) { Send(id, Activity_NavigationUI::WATCH_INTRO); }
void LogNavigation::OnFastTravel(const std::string& id) { Send(id, Activity_NavigationUI::USE_FAST_TRAVEL); }
