/*
 * Carries messages from the range's game code to its screen through static events, so that neither
 * side holds a pointer to the other. A sender calls a static method, which passes its arguments on
 * unchanged to the matching event. The events are inline statics: the whole program shares one
 * instance of each, and they outlive any component, so a listener that captures a component has to
 * be removed before that component goes.
 */
#pragma once
#include <string>

#include "engine/core/Event.h"

// The range's one hub: the handler, the lesson screen, the trigger and the shooter's weapon raise
// these, the range screen listens. A raise without listeners does nothing.
class ShootingChallengeUIEvent {
public:
    static inline engine::Event<bool> OnShowIngameEvt;
    static inline engine::Event<int, int, int> HitUpdate;  // head hits, hits, target count
    static inline engine::Event<float> TimesUpdate;
    static inline engine::Event<int, int> AmmoUpdate;  // magazine, reserve
    // The instruction travels by reference; a listener that needs it after the raise must copy it.
    static inline engine::Event<int, float, float, const std::string&> StageUpdate;
    static inline engine::Event<bool, int, int, int, int, bool> EnableResultScreen;
    static inline engine::Event<bool> EnableControl;
    static inline engine::Event<bool> EnableInputRig;
    static inline engine::Event<bool> EnableLesson;
    static inline engine::Event<> EnableHeadshotFX;

    // These wrappers only forward. The lesson screen raises EnableLesson, EnableControl and
    // EnableInputRig directly, so logic added to a wrapper would not run for it.
    static void ShowIngame(bool isActive) { OnShowIngameEvt.Raise(isActive); }
    static void NotifyHitUpdate(int headshotCount, int hitCount, int totalTarget) {
        HitUpdate.Raise(headshotCount, hitCount, totalTarget);
    }
    static void NotifyTimesUpdate(float seconds) { TimesUpdate.Raise(seconds); }
    static void NotifyAmmoUpdate(int currentAmmo, int maxAmmo) { AmmoUpdate.Raise(currentAmmo, maxAmmo); }
    static void NotifyStageUpdate(int stage, float infoDuration, float countdownDuration,
                                  const std::string& instruction) {
        StageUpdate.Raise(stage, infoDuration, countdownDuration, instruction);
    }
    static void ShowResultScreen(bool isEnabled, int reward, int hitCount, int headshotCount, int targetCount,
                                 bool ads) {
        EnableResultScreen.Raise(isEnabled, reward, hitCount, headshotCount, targetCount, ads);
    }
    static void ShowCotrol(bool isEnabled) { EnableControl.Raise(isEnabled); }
    static void ShowInputRig(bool isEnabled) { EnableInputRig.Raise(isEnabled); }
    static void ShowLesson(bool isEnabled) { EnableLesson.Raise(isEnabled); }
    static void ShowHeadshotFX() { EnableHeadshotFX.Raise(); }
};
