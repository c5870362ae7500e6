#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// Reports taxi jobs: the start, each fare completed (counted across the jobs of the scene), the
// win and the fail, all under the one mission id it is given.
class EscortPersonWithVehicleTracker;

class LogJobTaxiEvent : public engine::Component {
    GT_TYPE(LogJobTaxiEvent, engine::Component)
public:
    std::string IdMission;
    int currentStep = 0;

    // Hears one job's tracker; any tracker with the four job events will do.
    template <class Tracker>
    void AttachTracker(Tracker& tracker) {
        Attach(tracker, tracker.OnStartMission, tracker.OnCompletedStep, tracker.OnWinMission, tracker.OnFailMission);
    }
    void Attach(engine::Object& tracker, engine::Event<>& onStart, engine::Event<>& onCompletedStep,
                engine::Event<>& onWin, engine::Event<>& onFail);

    void EscortPersonWithVehicleTracker_OnStartMission();
    void EscortPersonWithVehicleTracker_OnCompletedStep();
    void EscortPersonWithVehicleTracker_OnWinMission();
    void EscortPersonWithVehicleTracker_OnFailMission();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnTrackerInit(EscortPersonWithVehicleTracker& tracker);

    struct Source {
        engine::Ref<engine::Object> tracker;
        std::vector<engine::Event<>*> events;
    };
    std::vector<Source> sources_;
};
