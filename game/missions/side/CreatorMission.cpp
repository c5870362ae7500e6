/*
 * Turns active side-mission tasks into tracker objects. Start launches a routine that maps task
 * kinds to templates, waits for the mission service and subscribes CreateTask; an active task then
 * gets a copy of its kind's template, whose tracker is given the task.
 */
#include "game/missions/side/CreatorMission.h"

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using MissionCore::ISystemOfMission;
using MissionCore::TaskKind;

GT_DEFINE_TYPE(CreatorMission::Element, "CreatorMission.Element") {
    t.Field("typeName", &CreatorMission::Element::typeName).Field("template", &CreatorMission::Element::template_);
}

GT_DEFINE_TYPE(CreatorMission, "CreatorMission") {
    t.Field("elements", &CreatorMission::elements);
}

void CreatorMission::Start() {
    StartRoutine(StartUp());
}

engine::Routine CreatorMission::StartUp() {
    for (const Element& e : elements) {
        const TaskKind kind = MissionCore::TaskKindFromName(e.typeName);
        // Plain doubles as the answer for a name that stands for no kind, so it cannot be mapped.
        // A kind listed twice keeps its last template.
        if (kind == TaskKind::Plain) {
            GT_CLOG_WARNING("element \"" << e.typeName << "\" names no task kind; skipped");
            continue;
        }
        templateMapping[kind] = e.template_;
    }
    co_await engine::WaitUntil([] { return ISystemOfMission::Instance() != nullptr; });
    ISystemOfMission* service = ISystemOfMission::Instance();
    service_ = service;
    service->OnUpdateTask.Add(this, &CreatorMission::CreateTask);
    // A task made active before the subscription raised no event here, so the current one is
    // passed on by hand; CreateTask still drops it unless it is Active.
    if (service->HasAnyMissionActivated()) {
        const MissionCore::MissionPtr& mission = service->currentMission();
        const int i = mission->currentIndexTask;
        if (i >= 0 && i < static_cast<int>(mission->tasks.size())) {
            const MissionCore::TaskPtr task = mission->tasks[static_cast<size_t>(i)];
            CreateTask(task, 0, task->StatusTask);
        }
    }
}

void CreatorMission::CreateTask(const MissionCore::TaskPtr& task, int, MissionCore::ITaskOfMission::Status t) {
    if (t != MissionCore::ITaskOfMission::Status::Active || !task) return;
    GT_CLOG_INFO("active task " << task->IdTask);
    auto found = templateMapping.find(task->Kind());
    // A kind without a template is passed over quietly, whereas a template without a tracker fails
    // below.
    if (found == templateMapping.end() || found->second.Empty()) return;
    engine::GameObject* made = engine::Instantiate(found->second, &GetTransform());
    ITracker* tracker = made ? made->GetComponent<ITracker>() : nullptr;
    GT_CFAIL_IF(!tracker, "the template '" << found->second.address << "' holds no tracker");
    tracker->Init(task);
}

void CreatorMission::OnDestroy() {
    if (ISystemOfMission* service = service_.Get()) service->OnUpdateTask.RemoveAll(this);
}
