/*
 * Reports the progress of taxi jobs. The static OnTrackerInit signal hands over each tracker,
 * AttachTracker picks out its four events, and Attach hooks the handlers and notes the tracker in
 * sources_ for OnDestroy. The handlers are not told which tracker raised an event; they share
 * IdMission and currentStep.
 */
#include "game/analytics/LogJobTaxiEvent.h"

#include "game/activity/GameActivityTracker.h"
#include "game/missions/side/EscortPersonWithVehicleTracker.h"

GT_DEFINE_TYPE(LogJobTaxiEvent, "LogJobTaxiEvent") {
    t.Field("IdMission", &LogJobTaxiEvent::IdMission);
}

// Each job makes its own tracker, so every tracker is heard as it is given its job.
void LogJobTaxiEvent::Start() {
    EscortPersonWithVehicleTracker::OnTrackerInit().Add(this, &LogJobTaxiEvent::OnTrackerInit);
    // The count is set to zero only here, not by a start, win or fail: two fares in one job and
    // one in the next give step 3.
    currentStep = 0;
}

void LogJobTaxiEvent::OnTrackerInit(EscortPersonWithVehicleTracker& tracker) {
    AttachTracker(tracker);
}

void LogJobTaxiEvent::Attach(engine::Object& tracker, engine::Event<>& onStart, engine::Event<>& onCompletedStep,
                             engine::Event<>& onWin, engine::Event<>& onFail) {
    // A tracker announced twice must not be hooked twice, or each fare would raise currentStep by
    // 2.
    for (const Source& s : sources_)
        if (s.tracker.Get() == &tracker) return;
    onStart.Add(this, &LogJobTaxiEvent::EscortPersonWithVehicleTracker_OnStartMission);
    onCompletedStep.Add(this, &LogJobTaxiEvent::EscortPersonWithVehicleTracker_OnCompletedStep);
    onWin.Add(this, &LogJobTaxiEvent::EscortPersonWithVehicleTracker_OnWinMission);
    onFail.Add(this, &LogJobTaxiEvent::EscortPersonWithVehicleTracker_OnFailMission);
    // Entries of trackers that are gone are dropped, so the list does not grow with each job
    // played.
    std::erase_if(sources_, [](const Source& s) { return !s.tracker.Get(); });
    // The events are kept as raw pointers into the tracker, so they may be used only while the
    // reference beside them still resolves.
    sources_.push_back({engine::Ref<engine::Object>(&tracker), {&onStart, &onCompletedStep, &onWin, &onFail}});
}

// A tracker's events go with it; only the live ones are left to detach.
void LogJobTaxiEvent::OnDestroy() {
    EscortPersonWithVehicleTracker::OnTrackerInit().RemoveAll(this);
    for (const Source& s : sources_) {
        if (!s.tracker.Get()) continue;
        for (engine::Event<>* e : s.events) e->RemoveAll(this);
    }
    sources_.clear();
}

namespace {
void Send(const std::string& id, int step, Activity_GameEvent_Mission::Progress progress) {
    GameActivityTracker::CallEvent(Activity_GameEvent_Mission{Activity_GameEvent_Mission::TAXI_DRIVER, id, step, progress});
}
}  // namespace

void LogJobTaxiEvent::EscortPersonWithVehicleTracker_OnStartMission() {
    Send(IdMission, currentStep, Activity_GameEvent_Mission::START);
}

void LogJobTaxiEvent::EscortPersonWithVehicleTracker_OnCompletedStep() {
    // Raised before sending, so the first fare is reported as step 1; a first job with two fares
    // and a win sends 0, 1, 2, 2.
    ++currentStep;
    Send(IdMission, currentStep, Activity_GameEvent_Mission::ON_GOING);
}

void LogJobTaxiEvent::EscortPersonWithVehicleTracker_OnWinMission() {
    Send(IdMission, currentStep, Activity_GameEvent_Mission::FINISH_SUCCESS);
}

void LogJobTaxiEvent::EscortPersonWithVehicleTracker_OnFailMission() {
    Send(IdMission, currentStep, Activity_GameEvent_Mission::FINISH_FAIL);
}
