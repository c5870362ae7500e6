/*
 * Decides whether the player counts as online and shows or hides the blocking screen to match.
 * LateUpdate counts the timer down and raises flagCheck; the Gate routine polls that flag, waits
 * out the grace period and calls Evaluate, which alone can put the screen up. When remote
 * configuration does not force online sessions, Gate instead restores the online state and hides
 * the screen.
 */
#include "game/activity/IngameForceOnlineHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/HttpGet.h"
#include "engine/platform/SdkStandIns.h"
#include "game/services/ThirdPartyPlugin.h"

GT_DEFINE_TYPE(IngameForceOnlineHandler::PageCheck, "IngameForceOnlineHandler.PageCheck") {
    t.Field("url", &IngameForceOnlineHandler::PageCheck::url)
        .Field("checkSuccess", &IngameForceOnlineHandler::PageCheck::checkSuccess);
}
GT_DEFINE_TYPE(IngameForceOnlineHandler, "IngameForceOnlineHandler") {
    t.Field("checkIntervalWhenOnline", &IngameForceOnlineHandler::checkIntervalWhenOnline)
        .Field("checkIntervalWhenOffline", &IngameForceOnlineHandler::checkIntervalWhenOffline)
        .Field("forceOnlineCheckTimeOut", &IngameForceOnlineHandler::forceOnlineCheckTimeOut)
        .Field("pageChecks", &IngameForceOnlineHandler::pageChecks)
        .Field("forceOnlineCanvas", &IngameForceOnlineHandler::forceOnlineCanvas)
        .Field("forceOffline", &IngameForceOnlineHandler::forceOffline)
        .Field("intervalsWhenOnline", &IngameForceOnlineHandler::intervalsWhenOnline);
}

void IngameForceOnlineHandler::ResetTimer() {
    // Reads hasInternet, so a caller that changes the state must do so first. The online interval
    // is the first entry of intervalsWhenOnline, or 5 when that list is empty.
    timer = hasInternet ? OnlineInterval() : checkIntervalWhenOffline;
}

void IngameForceOnlineHandler::Start() {
    StartRoutine(Gate());
}

engine::Routine IngameForceOnlineHandler::Gate() {
    timer = checkIntervalWhenOffline;
    engine::World::DontDestroyOnLoad(&GetGameObject());
    for (;;) {
        const IRemoteConfig* remote = ThirdPartyPlugin::RemoteConfig();
        // A missing remote configuration counts as forced, so checks also run before the service
        // exists.
        if (!remote || remote->ForceOnlineSession()) {
            if (flagCheck) {
                flagCheck = false;
                // With the default timeout of 2 the wait is 2.5 s. flagCheck is cleared before it,
                // so the timer already counts towards the next check meanwhile.
                co_await engine::WaitForSecondsRealtime(forceOnlineCheckTimeOut + 0.5f);
                Evaluate();
            } else {
                co_await engine::WaitForSecondsRealtime(0.1f);
            }
        } else {
            // Not forced: nobody may stay locked out behind a screen shown earlier.
            if (!hasInternet || (forceOnlineCanvas && forceOnlineCanvas->ActiveSelf())) {
                hasInternet = true;
                ShowScreen(false);
            }
            co_await engine::WaitForSecondsRealtime(0.5f);
        }
    }
}

engine::Routine IngameForceOnlineHandler::CheckPage(std::size_t page, float maxTimeOut) {
    if (page >= pageChecks.size()) {
        GT_CLOG_WARNING("no page check " << page);
        co_return;
    }
    // Clears an earlier success so that it cannot count for this request. The entry is reached by
    // index each time, as a reference could dangle if the vector changed during a wait.
    pageChecks[page].checkSuccess = false;
    engine::sdk::HttpGet request(pageChecks[page].url);
    bool first = true;
    // Each pass waits 0.1 s and then polls, so a budget of 2 allows about twenty polls. A budget
    // of zero or less skips the loop.
    while (maxTimeOut > 0 && (first || (!request.Done() && !request.Failed()))) {
        first = false;
        co_await engine::WaitForSecondsRealtime(0.1f);
        maxTimeOut -= 0.1f;
        request.Poll();
    }
    if (!request.Done()) {
        request.Abort();
        co_return;
    }
    if (request.ResponseCode() == 200 && page < pageChecks.size()) pageChecks[page].checkSuccess = true;
}

void IngameForceOnlineHandler::Evaluate() {
    bool pages = false;
    for (const auto& p : pageChecks) pages = pages || p.checkSuccess;
    // One successful page is enough when the platform reports no connection; forceOffline
    // overrides both.
    const bool online = !forceOffline && (engine::sdk::Reachable() || pages);
    if (online == hasInternet) {
        ++repeatCounter;
        return;
    }
    hasInternet = online;
    ShowScreen(!online);
    repeatCounter = 0;
    ResetTimer();
}

void IngameForceOnlineHandler::ShowScreen(bool shown) {
    if (engine::GameObject* screen = forceOnlineCanvas.Get()) screen->SetActive(shown);
}

void IngameForceOnlineHandler::LateUpdate() {
    // While a raised check waits for Gate the timer stands still, so checks do not pile up.
    if (flagCheck) return;
    timer -= engine::Time::DeltaTime();
    if (timer <= 0) {
        flagCheck = true;
        ResetTimer();
    }
}

void IngameForceOnlineHandler::OnApplicationPause(bool paused) {
    if (paused) return;
    GT_CLOG_INFO("Application return");
    // Drops a check that Gate has not picked up yet; one already in its grace wait still gets
    // evaluated.
    flagCheck = false;
    timer = checkIntervalWhenOnline;
}
