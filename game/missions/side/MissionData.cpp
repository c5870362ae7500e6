// Generation of mission records from the four mission assets.
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/missions/side/DestinationEscortData.h"
#include "game/missions/side/EscortPersonWithVehicleTask.h"
#include "game/missions/side/GotoDestinationData.h"
#include "game/missions/side/KillTargetData.h"
#include "game/missions/side/KillTargetTask.h"
#include "game/missions/side/ListRegisterMission.h"
#include "game/missions/side/MissionBuilder.h"
#include "game/missions/side/MoveToTargetTask.h"
#include "game/missions/side/SurvivalData.h"
#include "game/missions/side/SurvivalTask.h"

using namespace MissionCore;

// Ties name strings to members by pointer, so the string stays as it is when the C++ member is
// renamed. PickupPoint and SpawnPoint share one entry because a fare takes both from the same
// draw.
GT_DEFINE_TYPE(DestinationEscortData::PickUpAndSpawn, "DestinationEscortData.PickUpAndSpawn") {
    t.Field("PickupPoint", &DestinationEscortData::PickUpAndSpawn::PickupPoint)
        .Field("SpawnPoint", &DestinationEscortData::PickUpAndSpawn::SpawnPoint);
}
// Drawn apart from the pick-up pair: 3 pick-up entries and 4 drop entries can combine into 12
// routes.
GT_DEFINE_TYPE(DestinationEscortData::DropAndDestination, "DestinationEscortData.DropAndDestination") {
    t.Field("DropPoint", &DestinationEscortData::DropAndDestination::DropPoint)
        .Field("DestinationPoint", &DestinationEscortData::DropAndDestination::DestinationPoint);
}
// The three lists need not have the same length, since GenerateMission draws a separate index for
// each. An empty list makes the whole job unplayable.
GT_DEFINE_TYPE(DestinationEscortData::EscortInfoData, "DestinationEscortData.EscortInfoData") {
    t.Field("RuntimeAvatarIDs", &DestinationEscortData::EscortInfoData::RuntimeAvatarIDs)
        .Field("PickUpSpawnPoints", &DestinationEscortData::EscortInfoData::PickUpSpawnPoints)
        .Field("DropAndDestinationPoints", &DestinationEscortData::EscortInfoData::DropAndDestinationPoints);
}
// Sample and maxFares feed the random draws. The fields from VehicleID to MaxReward are copied
// onto the single task and hold for all fares of the job. index is a running number that
// GenerateMission changes, so the asset object does not stay constant while it is in use.
GT_DEFINE_TYPE(DestinationEscortData, "DestinationEscortData") {
    t.Field("Sample", &DestinationEscortData::Sample)
        .Field("maxFares", &DestinationEscortData::maxFares)
        .Field("VehicleID", &DestinationEscortData::VehicleID)
        .Field("ReturnDestination", &DestinationEscortData::ReturnDestination)
        .Field("VehicleSpawnPosition", &DestinationEscortData::VehicleSpawnPosition)
        .Field("ReturnToVehicleTime", &DestinationEscortData::ReturnToVehicleTime)
        .Field("CheckSafeDistance", &DestinationEscortData::CheckSafeDistance)
        .Field("DistanceUnit", &DestinationEscortData::DistanceUnit)
        .Field("PricePerDistUnit", &DestinationEscortData::PricePerDistUnit)
        .Field("TimePerDistanceUnit", &DestinationEscortData::TimePerDistanceUnit)
        .Field("MinReward", &DestinationEscortData::MinReward)
        .Field("MaxReward", &DestinationEscortData::MaxReward)
        .Field("index", &DestinationEscortData::index);
}
// pointsToMove goes as a whole list into one task, so several points still make a one-task
// mission.
GT_DEFINE_TYPE(GotoDestinationData, "GotoDestinationData") {
    t.Field("MissionDetails", &GotoDestinationData::MissionDetails)
        .Field("MissionDes", &GotoDestinationData::MissionDes)
        .Field("pointsToMove", &GotoDestinationData::pointsToMove)
        .Field("index", &GotoDestinationData::index);
}
// One entry becomes one KillTargetTask, with its own police flag and patrol route.
GT_DEFINE_TYPE(KillTargetData::InfoOfBot, "KillTargetData.InfoOfBot") {
    t.Field("spawnPoint", &KillTargetData::InfoOfBot::spawnPoint)
        .Field("patrolPoints", &KillTargetData::InfoOfBot::patrolPoints)
        .Field("ActivePoliceSystem", &KillTargetData::InfoOfBot::ActivePoliceSystem);
}
GT_DEFINE_TYPE(KillTargetData, "KillTargetData") {
    t.Field("MissionDetails", &KillTargetData::MissionDetails)
        .Field("MissionDes", &KillTargetData::MissionDes)
        .Field("isActivePoliceSystem", &KillTargetData::isActivePoliceSystem)
        .Field("infor", &KillTargetData::infor);
}
// One entry is one stand and becomes one SurvivalTask. Its botsSpawnPoint list must hold at least
// one point, or the mission is refused.
GT_DEFINE_TYPE(SurvivalData::InfoOfZone, "SurvivalData.InfoOfZone") {
    t.Field("spawnPoint", &SurvivalData::InfoOfZone::spawnPoint)
        .Field("botsSpawnPoint", &SurvivalData::InfoOfZone::botsSpawnPoint)
        .Field("countdownTime", &SurvivalData::InfoOfZone::countdownTime);
}
GT_DEFINE_TYPE(SurvivalData, "SurvivalData") {
    t.Field("MissionDetails", &SurvivalData::MissionDetails)
        .Field("MissionDes", &SurvivalData::MissionDes)
        .Field("infor", &SurvivalData::infor);
}
GT_DEFINE_TYPE(ListRegisterMission, "ListRegisterMission") {
    t.Field("listMissionData", &ListRegisterMission::listMissionData);
}

// Builds one job with a single task that carries all the fares, so the job has one task status
// however many passengers it has. Returns null, with a logged reason, when the asset cannot give a
// playable job.
MissionPtr DestinationEscortData::GenerateMission() {
    // The first test that matches supplies the reason: with maxFares at 0 and no drop points, just
    // maxFares is named. A null result means that all five tests passed.
    const char* unplayable = maxFares < 1                              ? "maxFares is below 1"
                             : Sample.RuntimeAvatarIDs.empty()         ? "it has no passenger looks"
                             : Sample.PickUpSpawnPoints.empty()        ? "it has no pick-up points"
                             : Sample.DropAndDestinationPoints.empty() ? "it has no drop points"
                             : DistanceUnit <= 0                       ? "DistanceUnit is not above 0"
                                                                       : nullptr;
    GT_CFAIL_IF_V(unplayable, nullptr, "taxi job '" << Label() << "' generates no mission: " << unplayable);
    const int fares = engine::Random::Range(1, maxFares);
    auto task = std::make_shared<EscortPersonWithVehicleTask>();
    for (int i = 0; i < fares; ++i) {
        // Look, pick-up and drop are drawn independently and with replacement, so two fares of one
        // job can use the same entry. The list sizes are passed as upper bounds, which relies on
        // Range leaving its upper bound out; the checks above rule out a size of 0.
        const int look = engine::Random::Range(0, static_cast<int>(Sample.RuntimeAvatarIDs.size()));
        const int pick = engine::Random::Range(0, static_cast<int>(Sample.PickUpSpawnPoints.size()));
        const int drop = engine::Random::Range(0, static_cast<int>(Sample.DropAndDestinationPoints.size()));
        EscortPersonWithVehicleTask::EscortInfo fare;
        fare.RuntimeAvatarID = Sample.RuntimeAvatarIDs[static_cast<size_t>(look)];
        // The same pick index serves both points, which keeps the passenger's spawn point with its
        // own pick-up point. The drop index below does the same for the other pair.
        fare.PickupPoint = Sample.PickUpSpawnPoints[static_cast<size_t>(pick)].PickupPoint;
        fare.SpawnPoint = Sample.PickUpSpawnPoints[static_cast<size_t>(pick)].SpawnPoint;
        fare.DropPoint = Sample.DropAndDestinationPoints[static_cast<size_t>(drop)].DropPoint;
        fare.DestinationPoint = Sample.DropAndDestinationPoints[static_cast<size_t>(drop)].DestinationPoint;
        task->Info.push_back(fare);
    }
    // Some names differ between asset and task: ReturnDestination becomes ReturnPoint,
    // ReturnToVehicleTime becomes TimeToReturnVehicle and TimePerDistanceUnit becomes
    // TimerPerDistanceUnit. The values are carried over without conversion.
    task->VehicleID = VehicleID;
    task->ReturnPoint = ReturnDestination;
    task->VehicleSpawnPosition = VehicleSpawnPosition;
    task->TimeToReturnVehicle = ReturnToVehicleTime;
    task->CheckSafeDistance = CheckSafeDistance;
    task->PricePerDistUnit = PricePerDistUnit;
    task->DistanceUnit = DistanceUnit;
    task->TimerPerDistanceUnit = TimePerDistanceUnit;
    task->MinReward = MinReward;
    task->MaxReward = MaxReward;
    // CreateMissionInformation is not called here, unlike in the other three generators, so a taxi
    // job has no title or description.
    MissionBuilder builder;
    builder.AddTask("task " + std::to_string(index), task);
    // Counts on from job to job and is not reset: starting at 4, two jobs get "task 4" and "task
    // 5". A refused job returns earlier and uses up no number.
    ++index;
    return builder.Build(missionId);
}

MissionPtr GotoDestinationData::GenerateMission() {
    GT_CFAIL_IF_V(pointsToMove.empty(), nullptr, "go-to mission '" << Label() << "' generates no mission: no points");
    // Reset on each call, so the task is named "task0" every time and index is left at 1. The taxi
    // generator keeps counting instead.
    index = 0;
    MissionBuilder builder;
    builder.CreateMissionInformation(MissionDetails, MissionDes);
    auto task = std::make_shared<MoveToTargetTask>();
    task->points = pointsToMove;
    builder.AddTask("task" + std::to_string(index), task);
    ++index;
    return builder.Build(missionId);
}

// Makes one task per target, in list order, and that order is the order of play. An empty
// patrolPoints list is let through; just an empty target list refuses the mission.
MissionPtr KillTargetData::GenerateMission() {
    GT_CFAIL_IF_V(infor.empty(), nullptr, "kill mission '" << Label() << "' generates no mission: no targets");
    MissionBuilder builder;
    builder.CreateMissionInformation(MissionDetails, MissionDes);
    for (size_t i = 0; i < infor.size(); ++i) {
        auto task = std::make_shared<KillTargetTask>();
        task->spawnPosition = infor[i].spawnPoint;
        task->patrolPoints = infor[i].patrolPoints;
        task->isActivePoliceSystem = infor[i].ActivePoliceSystem;
        // The number comes from the loop, so names restart at "task0" on every call and no counter
        // is kept in the asset.
        builder.AddTask("task" + std::to_string(i), task);
    }
    return builder.Build(missionId);
}

// Makes one task per stand, in list order. Returns null when there are no stands or when a single
// stand lacks bot spawn points.
MissionPtr SurvivalData::GenerateMission() {
    GT_CFAIL_IF_V(infor.empty(), nullptr, "survival mission '" << Label() << "' generates no mission: no stands");
    // All stands are checked before the builder starts, so a bad last stand refuses the mission as
    // a whole and it is not built with fewer stands. The log gives the stand's index counted from
    // 0.
    for (size_t i = 0; i < infor.size(); ++i)
        GT_CFAIL_IF_V(infor[i].botsSpawnPoint.empty(), nullptr,
                      "survival mission '" << Label() << "' generates no mission: stand " << i
                                           << " has no bot spawn points");
    MissionBuilder builder;
    builder.CreateMissionInformation(MissionDetails, MissionDes);
    for (size_t i = 0; i < infor.size(); ++i) {
        auto task = std::make_shared<SurvivalTask>();
        task->spawnPoint = infor[i].spawnPoint;
        task->botsSpawnPoint = infor[i].botsSpawnPoint;
        task->countdownTime = infor[i].countdownTime;
        builder.AddTask("task" + std::to_string(i), task);
    }
    return builder.Build(missionId);
}
