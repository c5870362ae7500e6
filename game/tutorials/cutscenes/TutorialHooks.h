#pragma once
#include <functional>
#include <string>

// What the cutscene pieces need of the story missions and the mission info card; the mission
// libraries install these when they load. Unset, the step is skipped with a log line.
struct TutorialHooks {
    // Starts the story mission clock (StartTickingTimeOfMission).
    static inline std::function<void()> startMissionClock;
    // Shows (true) or hides the HUD's mission info card with a title and a description.
    static inline std::function<void(bool show, const std::string& title, const std::string& description)>
        showMissionInfo;
    // The id of the weapon chosen for the current shooting-range lesson (the range installs it).
    static inline std::function<std::string()> shootingRangeWeaponId;
};
