/*
 * Puts the asset's mission on the side-mission service when its id is not there yet, then offers
 * and registers it by that id.
 */
#include "game/missions/side/TestCommandSystem.h"

#include "engine/core/Log.h"

GT_DEFINE_TYPE(TestCommandSystem, "TestCommandSystem") {
    t.Field("mission", &TestCommandSystem::mission);
}

void TestCommandSystem::TestTaxiMission() {
    MissionCore::ISystemOfMission* service = MissionCore::ISystemOfMission::Instance();
    GT_CFAIL_IF(!service, "no side-mission service");
    GT_CFAIL_IF(!mission, "no mission asset");
    if (!service->HasMission(mission->missionId)) {
        MissionCore::MissionPtr generated = mission->GenerateMission();
        GT_CFAIL_IF(!generated, "mission '" << mission->missionId << "' could not be generated");
        // The pointer is moved away here, so the calls below take the id from the asset.
        service->AddMission(std::move(generated));
    }
    service->NoticeForRegisterMission(mission->missionId);
    service->RegisterMission(mission->missionId);
}
