/*
 * Wires optional buttons to operations on the side-mission service and logs what comes back. Each
 * operation looks the service up afresh through Service and gives up when there is none.
 * AddMission fills the service from the library; RegisterMission and ShowInfo work on missionId,
 * whereas Show asks the service for a handful of missions and keeps them in the missions array
 * after the call.
 */
#include "game/missions/side/TestMissionBuilder.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/framework/dev/DevTools.h"

using MissionCore::IMissionForm;
using MissionCore::ITaskOfMission;

GT_DEFINE_TYPE(TestMissionBuilder, "TestMissionBuilder") {
    t.Field("LibraryMission", &TestMissionBuilder::LibraryMission)
        .Field("missionId", &TestMissionBuilder::missionId)
        .Field("addButton", &TestMissionBuilder::addButton)
        .Field("registerButton", &TestMissionBuilder::registerButton)
        .Field("doTaskButton", &TestMissionBuilder::doTaskButton)
        .Field("infoButton", &TestMissionBuilder::infoButton)
        .Field("showButton", &TestMissionBuilder::showButton);
}

namespace {
// Without a default label, a value that matches no enumerator leaves the switch and gives "?", so
// the log line is still written.
const char* Name(IMissionForm::Status s) {
    switch (s) {
        case IMissionForm::Status::Finish:
            return "Finish";
        case IMissionForm::Status::Not_Active:
            return "Not_Active";
        case IMissionForm::Status::Active:
            return "Active";
    }
    return "?";
}
const char* Name(ITaskOfMission::Status s) {
    switch (s) {
        case ITaskOfMission::Status::Done:
            return "Done";
        case ITaskOfMission::Status::Not_active:
            return "Not_active";
        case ITaskOfMission::Status::Active:
            return "Active";
    }
    return "?";
}
}  // namespace

void TestMissionBuilder::Awake() {
    DevTools::Off(*this);
}

void TestMissionBuilder::Start() {
    // The lambda copies the member pointer op, because bind's parameters are gone by the time a
    // click arrives. A control that is not set is passed over, so a panel with fewer buttons works
    // too.
    auto bind = [this](const engine::Ref<engine::Button>& ref, void (TestMissionBuilder::*op)()) {
        if (engine::Button* b = ref.Get()) b->onClick.AddListener(this, [this, op] { (this->*op)(); });
    };
    bind(addButton, &TestMissionBuilder::AddMission);
    bind(registerButton, &TestMissionBuilder::RegisterMission);
    bind(doTaskButton, &TestMissionBuilder::DoTask);
    bind(infoButton, &TestMissionBuilder::ShowInfo);
    bind(showButton, &TestMissionBuilder::Show);
}

// The operation text is only the prefix of the warning; callers must still test the result for
// null.
MissionCore::ISystemOfMission* TestMissionBuilder::Service(const char* operation) {
    MissionCore::ISystemOfMission* service = MissionCore::ISystemOfMission::Instance();
    if (!service) GT_CLOG_WARNING(operation << ": there is no side-mission service in this scene");
    return service;
}

void TestMissionBuilder::AddMission() {
    MissionCore::ISystemOfMission* service = Service("AddMission");
    if (!service || !LibraryMission) return;
    // Null entries and data that generates no mission are skipped, so one unusable entry does not
    // keep the rest from being added.
    for (const auto& data : LibraryMission->GetData())
        if (data)
            if (MissionCore::MissionPtr mission = data->GenerateMission())
                service->AddMission(std::move(mission));
}

void TestMissionBuilder::RegisterMission() {
    if (MissionCore::ISystemOfMission* service = Service("RegisterMission"))
        service->RegisterMission(missionId);
}

void TestMissionBuilder::DoTask() {
    // The id is only a gate here: SetDoneCurrentTask takes none, so the service itself decides
    // which task is the current one.
    if (missionId.empty()) return;
    if (MissionCore::ISystemOfMission* service = Service("DoTask")) service->SetDoneCurrentTask();
}

void TestMissionBuilder::ShowInfo() {
    if (missionId.empty()) return;
    MissionCore::ISystemOfMission* service = Service("ShowInfo");
    if (!service) return;
    MissionCore::MissionPtr mission;
    // A false result and a null mission both count as not available, so the lines below can
    // dereference the pointer.
    if (!service->TryGetMissionById(missionId, mission) || !mission) {
        GT_CLOG_ERROR("This mission not available");
        return;
    }
    GT_CLOG_INFO("Mission ID: " << mission->Id << " - status: " << Name(mission->statusMission));
    for (const MissionCore::TaskPtr& task : mission->tasks)
        if (task) GT_CLOG_INFO("Task ID: " << task->IdTask << " - status: " << Name(task->StatusTask));
}

void TestMissionBuilder::Show() {
    MissionCore::ISystemOfMission* service = Service("Show");
    if (!service) return;
    // Emptying the array first keeps missions of an earlier call out of the slots that this fetch
    // leaves unfilled.
    missions.fill(nullptr);
    const int count = service->FetchMissions(missions);
    if (count <= 0) {
        GT_CLOG_ERROR("No mission available");
        return;
    }
    // Bounded by the count and by the array: a count of 2 reads slots 0 and 1, while a count of 7
    // would still stop after the 5 slots there are.
    for (int i = 0; i < count && i < kShown; ++i) {
        const MissionCore::MissionPtr& mission = missions[i];
        if (!mission) continue;
        GT_CLOG_INFO("Mission ID: " << mission->Id << " - status: " << Name(mission->statusMission));
        // The mission id goes into each task line because the log mixes the tasks of several
        // missions.
        for (const MissionCore::TaskPtr& task : mission->tasks)
            if (task)
                GT_CLOG_INFO("Task ID(" << mission->Id << "): " << task->IdTask
                                        << " - status: " << Name(task->StatusTask));
    }
}
