// The notice cards of the mission scenes show on the HUD's mission info box; the link is made
// when this library loads.
#include "game/missions/ui/MissionInfoController.h"
#include "game/tutorials/cutscenes/TutorialHooks.h"

namespace {
[[maybe_unused]] const bool kLinked = [] {
    TutorialHooks::showMissionInfo = [](bool show, const std::string& title, const std::string& description) {
        MissionInfoController* info = MissionInfoController::Instance();
        if (!info) return;
        if (show) {
            info->ChangeCurrentInfor(title, description);
            info->TurnOnInfo();
        } else {
            info->TurnOffInfo();
        }
    };
    return true;
}();
}  // namespace
