#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/framework/INavigationHint.h"

namespace engine {
class Button;
}
class TutorialSystem;
class TutorialSystemData;

// One feature hint: the key that marks it shown, the control pressed for the player, the lesson.
struct Hint {
    GT_RECORD(Hint)
public:
    std::string key;
    engine::Ref<engine::Button> targetBtn;
    std::shared_ptr<TutorialSystemData> data;
};

// One-time overlay hints after both tutorials: healing at low health, then the phone's
// call-vehicle and navigation buttons. Each is stored as shown so it never runs again.
class HintModuleVer2 : public engine::Component, public INavigationHint {
    GT_TYPE(HintModuleVer2, engine::Component)
public:
    static constexpr const char* kNavigationKey = "vehicle_navigation";
    static constexpr float kLowHealth = 100;

    Hint hintHealingFunction;
    Hint hintUsePhoneFunction;
    Hint hintCallVehicleFunction;
    Hint hintCheckDestinationFunction;
    std::string vehicleNavigationKey = kNavigationKey;

    engine::Ref<TutorialSystem> tutorialSystem;
    bool isHintHealingFunctionDone = false;
    bool isHintCallVehicleFunction = false;

    static inline engine::Event<const std::string&> OnFinishHinted;

    bool IsFinishVehicleNavigation() const override { return isFinishVehicleNavigation_; }
    bool IsHintPlaying() const { return false; }

    void Initialize();

protected:
    void Awake() override;

private:
    engine::Routine SetUpHints();
    engine::Routine HealingTutorial();
    engine::Routine CallVehicleTutorial();
    engine::Routine CallNavigationTutorial();
    engine::Routine Lesson(const Hint& hint);
    static void Press(const Hint& hint);
    void OverlayOn();
    void OverlayOff();

    engine::RoutineHandle setup_;
    bool isFinishVehicleNavigation_ = false;
    int overlayUsers_ = 0;
};
