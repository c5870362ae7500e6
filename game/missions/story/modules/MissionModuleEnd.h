#pragma once
#include <string>

class MissionSystem;

// How the mission modules end their mission: directly on the service, or through the scene's
// end request when the interface is to close it.
namespace MissionModuleEnd {
// EndMission (true, 0, COMPLETED) with allCompleted set, or the end request (true).
void Complete(MissionSystem& service, bool throughEndRequest);
// A module whose content cannot work: logged, and the mission ends FAILED instead of running
// with no way to end.
void FailForContent(MissionSystem& service, const std::string& why);
}  // namespace MissionModuleEnd
