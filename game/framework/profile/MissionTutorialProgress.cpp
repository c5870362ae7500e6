/*
 * Ties the tutorial flags and the finished-mission list to the key names they are stored and read
 * under.
 */
#include "game/framework/profile/MissionTutorialProgress.h"

GT_DEFINE_TYPE(MissionTutorialProgress, "MissionTutorialProgress") {
    t.Field("FinishMainMenuTutorial", &MissionTutorialProgress::FinishMainMenuTutorial)
        .Field("FinishGameplayTutorial", &MissionTutorialProgress::FinishGameplayTutorial)
        .Field("FinishMissions", &MissionTutorialProgress::FinishMissions);
}
