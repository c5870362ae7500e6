#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class SuddentEventImplementation;

// The warning banner: shown for `timeToTurnOffWarning` seconds when a sudden event warns; a
// second warning while it shows is ignored.
class UISuddentEventImplementation : public engine::Component {
    GT_TYPE(UISuddentEventImplementation, engine::Component)
public:
    engine::Ref<engine::GameObject> popupWarning;
    float timeToTurnOffWarning = 3;

    void SetActiveWarning(bool value);
    bool IsShowing() const { return warning_.IsRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Begin();
    engine::Routine Show();
    void OnActivePopup();
    engine::Ref<SuddentEventImplementation> suddentEvent_;
    engine::RoutineHandle warning_;
};
