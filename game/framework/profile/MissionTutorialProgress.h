#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"

// The tutorial flags and the finished story missions; stored whole as JSON.
struct MissionTutorialProgress {
    GT_RECORD(MissionTutorialProgress)
public:
    bool FinishMainMenuTutorial = false;
    bool FinishGameplayTutorial = false;
    std::vector<std::string> FinishMissions;
};
