// The in-game event blockers sit below this library; they ask the service through this.
#include "game/framework/IngameEventHooks.h"
#include "game/missions/side/ISystemOfMission.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
    IngameEventHooks::hasActiveMission = [] {
        MissionCore::ISystemOfMission* service = MissionCore::ISystemOfMission::Instance();
        return service && service->HasAnyMissionActivated();
    };
    return true;
}();

}  // namespace
