#pragma once
// What an earlier run of the game would have stored about the tutorials, for tests and tools
// that start a returning player rather than a brand-new profile. No GoogleTest here: the
// seed_profile tool uses it too.
#include <string>

#include "engine/core/Clock.h"
#include "engine/prefs/PreferenceStore.h"

namespace gridtown::testing {

// The tutorial record an earlier run would have stored; call before the boot scene loads.
inline void SeedTutorialRecord(bool mainMenuDone, bool gameplayDone) {
    engine::Prefs::SetString("MissionTutorialProgress",
                             std::string("{\"FinishMainMenuTutorial\":") + (mainMenuDone ? "true" : "false") +
                                 ",\"FinishGameplayTutorial\":" + (gameplayDone ? "true" : "false") +
                                 ",\"FinishMissions\":[]}");
    // A player past both tutorials has seen the city's one-time hints too; a test about the
    // hints deletes these keys.
    if (mainMenuDone && gameplayDone)
        for (const char* key : {"hint_healing", "hint_call_vehicle", "vehicle_navigation"}) engine::Prefs::SetInt(key, 1);
    // A finished profile has claimed today's daily reward, so the board stays shut unless a
    // test clears this.
    if (gameplayDone)
        engine::Prefs::SetString("daily_reward", "{\"hasInited\":true,\"lastRecordTime\":\"" +
                                                     engine::Clock::Now().ToIso8601() +
                                                     "\",\"claimableMask\":1,\"claimedMask\":1,\"maxBit\":127,"
                                                     "\"unlockedDay\":1,\"maxDayRecord\":7}");
}

}  // namespace gridtown::testing
