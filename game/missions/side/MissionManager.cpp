/*
 * Moves side missions and their tasks through their statuses, keeps at most one mission current,
 * and stores the registry through SavedRecord. Service calls open a CallScope, change the shared
 * records and call Save, which inside a scope just marks the registry dirty; the write follows
 * when the outermost scope ends. A task update that leaves all tasks Done also finishes the
 * mission and raises its completion events. Start has to run before the service is used, since it
 * installs the instance and loads the stored missions.
 */
#include "game/missions/side/MissionManager.h"

#include <algorithm>

#include "engine/prefs/PreferenceStore.h"
#include "game/framework/profile/SavedRecord.h"
#include "game/missions/side/MissionRegistryJson.h"

using MissionCore::MissionForGameplay;

GT_DEFINE_TYPE(MissionManager, "MissionManager") {}

engine::Event<> MissionManager::OnMissionCompletedCallback;

// Runs on early returns too. When RegisterMission calls UpdateStatusMission, the depth goes 1, 2,
// 1, 0 and the commit comes at 0.
MissionManager::CallScope::~CallScope() {
    if (--m_.callDepth_ == 0) m_.Commit();
}

void MissionManager::Awake() {
    GenericSingleton<MissionManager>::Awake();
}

void MissionManager::Start() {
    ISystemOfMission::SetInstance(this);
    Load();
}

void MissionManager::OnDestroy() {
    // Comes first so that a mission in play is stored as Not_Active while the service is still
    // installed.
    ResetCurrentMission();
    // Another manager may have installed itself by now; the old one must not clear it.
    if (ISystemOfMission::Instance() == this) ISystemOfMission::SetInstance(nullptr);
}

void MissionManager::OnApplicationQuit() {
    ResetCurrentMission();
}

MissionManager::MissionPtr MissionManager::Lookup(const std::string& id) const {
    // Find points into the registry's slots, which a later Add can move. The returned copy shares
    // ownership, so the record stays alive even if a listener removes the mission.
    const MissionPtr* m = missions.Find(id);
    return m ? *m : nullptr;
}

// ---- status updates -----------------------------------------------------------------------

void MissionManager::UpdateStatusMission(const std::string& missionId, MissionStatus status) {
    CallScope scope(*this);
    MissionPtr mission = Lookup(missionId);
    if (!mission) return;
    // Set before the event, so listeners that look the mission up see the new status. An unknown
    // id changes nothing and raises nothing.
    mission->statusMission = status;
    OnUpdateMission.Raise(missionId, status);
    Save();
    // The scope above is still open, so these listeners run before the registry is written, and
    // their own changes join the same write.
    if (status == MissionStatus::Finish) OnMissionCompletedCallback.Raise();
}

// Opens no scope of its own and relies on the caller's; without one, each Save here would write at
// once. An index outside the list skips the update, but the check for a finished mission still
// runs.
void MissionManager::UpdateStatusTaskMission(const std::string& missionId, int index, TaskStatus status) {
    MissionPtr mission = Lookup(missionId);
    if (!mission) return;
    if (index >= 0 && index < static_cast<int>(mission->tasks.size())) {
        TaskPtr task = mission->tasks[static_cast<size_t>(index)];
        task->StatusTask = status;
        OnUpdateTask.Raise(task, index, status);
        Save();
    }
    const bool allDone = std::all_of(mission->tasks.begin(), mission->tasks.end(),
                                     [](const TaskPtr& t) { return t->StatusTask == TaskStatus::Done; });
    if (allDone) {
        // Cleared before the finish events, so a listener can register the next mission straight
        // away; RegisterMission refuses while one is current.
        if (currentMission_ == mission) currentMission_ = nullptr;
        UpdateStatusMission(missionId, MissionStatus::Finish);
    }
}

void MissionManager::UpdateStatusCurrentTaskOfMission(const std::string& missionId, TaskStatus status) {
    MissionPtr mission = Lookup(missionId);
    int index = -1;
    if (!mission || !TryGetCurrentTask(*mission, index)) return;
    UpdateStatusTaskMission(missionId, index, status);
    // A mission that finished above stays finished: no next task is started for it.
    if (status == TaskStatus::Done && index + 1 < static_cast<int>(mission->tasks.size()) &&
        currentMission_ == mission) {
        // With three tasks and the first one Done, index is 0, so the second task becomes current
        // and Active. The index moves before the event, so listeners of OnUpdateTask already find
        // the new current task.
        mission->currentIndexTask = index + 1;
        mission->tasks[static_cast<size_t>(index + 1)]->StatusTask = TaskStatus::Active;
        UpdateStatusTaskMission(missionId, index + 1, TaskStatus::Active);
        Save();
    }
}

// ---- the service calls ----------------------------------------------------------------------

void MissionManager::AddMission(MissionPtr mission) {
    CallScope scope(*this);
    if (!mission) return;
    // Nothing could ever play it: refused like an unplayable asset.
    GT_CFAIL_IF(mission->tasks.empty() || std::any_of(mission->tasks.begin(), mission->tasks.end(),
                                                      [](const TaskPtr& t) { return !t; }),
                "mission '" << mission->Id << "' has no tasks to play; not added");
    // A known id keeps its existing record and progress; the new one is discarded without an
    // event.
    if (missions.Contains(mission->Id)) return;
    const std::string id = mission->Id;
    missions.Add(mission);
    UpdateStatusMission(id, MissionStatus::Not_Active);
    // A fresh record arrives with its tasks Done. Resetting the first one already makes the check
    // for all Done fail, so adding a mission does not finish it.
    for (int i = 0; i < static_cast<int>(mission->tasks.size()); ++i)
        UpdateStatusTaskMission(id, i, TaskStatus::Not_active);
    mission->currentIndexTask = 0;
    Save();
}

void MissionManager::NoticeForRegisterMission(const std::string& id) {
    CallScope scope(*this);
    OnNoticeRegister.Raise(id);
}

bool MissionManager::RegisterMission(const std::string& missionId) {
    CallScope scope(*this);
    // One mission at a time: the current one must finish, fail or be reset first.
    if (currentMission_) return false;
    MissionPtr mission = Lookup(missionId);
    if (!mission) return false;
    GT_CFAIL_IF_V(mission->tasks.empty(), false, "mission '" << missionId << "' has no tasks; not registered");
    UpdateStatusMission(missionId, MissionStatus::Active);
    // Taken again, a mission plays from its first task.
    mission->currentIndexTask = 0;
    UpdateStatusTaskMission(missionId, 0, TaskStatus::Active);
    // Set after the two status updates, so their listeners still see no current mission, while
    // OnRegisterMission listeners see this one.
    currentMission_ = mission;
    OnRegisterMission.Raise(missionId);
    return true;
}

void MissionManager::SetDoneCurrentTask() {
    CallScope scope(*this);
    if (!currentMission_) return;
    // Copied because finishing the last task clears currentMission_, and the id is still needed
    // after that.
    const std::string id = currentMission_->Id;
    UpdateStatusCurrentTaskOfMission(id, TaskStatus::Done);
}

void MissionManager::SetMissionFailed() {
    CallScope scope(*this);
    // Raised while the mission is still current, so listeners can read its state before the reset
    // below clears it.
    if (currentMission_) OnMissionFailed.Raise(currentMission_->Id);
    ResetCurrentMissionStatus();
}

void MissionManager::ResetCurrentMissionStatus() {
    CallScope scope(*this);
    // The loud reset: it raises OnUpdateMission and one OnUpdateTask per task. The local pointer
    // keeps the record alive when currentMission_ is cleared.
    MissionPtr mission = currentMission_;
    if (!mission) return;
    const std::string id = mission->Id;
    UpdateStatusMission(id, MissionStatus::Not_Active);
    for (int i = 0; i < static_cast<int>(mission->tasks.size()); ++i)
        UpdateStatusTaskMission(id, i, TaskStatus::Not_active);
    mission->currentIndexTask = 0;
    currentMission_ = nullptr;
    Save();
}

// Sets the mission's status directly, so OnUpdateMission is not raised; the tasks still go through
// their update and raise OnUpdateTask. Passing Active leaves the tasks and the current mission
// alone.
void MissionManager::SetStatusCurrentMission(MissionStatus status) {
    CallScope scope(*this);
    MissionPtr mission = currentMission_;
    if (!mission || !missions.Contains(mission->Id)) return;
    const std::string id = mission->Id;
    if (status == MissionStatus::Active) {
        mission->statusMission = MissionStatus::Active;
    } else {
        // A job ends as Not_Active even when it was finished: it can be taken again.
        mission->statusMission = MissionStatus::Not_Active;
        for (int i = 0; i < static_cast<int>(mission->tasks.size()); ++i)
            UpdateStatusTaskMission(id, i, TaskStatus::Not_active);
        mission->currentIndexTask = 0;
        currentMission_ = nullptr;
    }
    Save();
}

void MissionManager::SetCurrentMissionFailed() {
    SetStatusCurrentMission(MissionStatus::Not_Active);
}

// The silent reset, used on load, destroy and quit: statuses are written straight into the records
// and no event is raised.
void MissionManager::ResetCurrentMission() {
    CallScope scope(*this);
    MissionPtr mission = currentMission_;
    if (!mission || !missions.Contains(mission->Id)) return;
    mission->statusMission = MissionStatus::Not_Active;
    for (const TaskPtr& t : mission->tasks) t->StatusTask = TaskStatus::Not_active;
    mission->currentIndexTask = 0;
    currentMission_ = nullptr;
    Save();
}

void MissionManager::RemoveMission(const std::string& missionId) {
    CallScope scope(*this);
    if (missions.Remove(missionId)) Save();
}

void MissionManager::QuickSave() {
    CallScope scope(*this);
    Save();
}

// ---- lookups --------------------------------------------------------------------------------

std::vector<std::string> MissionManager::GetIdMissionsCompleted() {
    listMissionCompleted.clear();
    missions.ForEach([&](const MissionPtr& m) {
        if (m->statusMission == MissionStatus::Finish) listMissionCompleted.push_back(m->Id);
    });
    return listMissionCompleted;
}

bool MissionManager::HasMission(const std::string& missionId) const {
    return missions.Contains(missionId);
}

bool MissionManager::TryGetMissionById(const std::string& id, MissionPtr& mission) const {
    mission = Lookup(id);
    return mission != nullptr;
}

// Returns how many entries were written, not how many exist: a span of 4 with 6 missions gives 4.
// Entries past the returned count are left untouched.
int MissionManager::FetchMissions(std::span<MissionPtr> out) const {
    size_t n = 0;
    missions.ForEach([&](const MissionPtr& m) {
        if (n < out.size()) out[n++] = m;
    });
    return static_cast<int>(n);
}

// More than a query: a true answer also clears currentMission_, without an event or a save. An
// empty task list counts as done.
bool MissionManager::IsMissionDone(const MissionForGameplay& mission) {
    for (const TaskPtr& t : mission.tasks)
        if (t->StatusTask != TaskStatus::Done) return false;
    currentMission_ = nullptr;
    return true;
}

MissionManager::TaskPtr MissionManager::TryGetTask(int index, const MissionForGameplay& mission) const {
    if (index < 0 || index >= static_cast<int>(mission.tasks.size())) return nullptr;
    return mission.tasks[static_cast<size_t>(index)];
}

bool MissionManager::TryGetCurrentTask(MissionForGameplay& mission, int& indexCurrentTask) const {
    indexCurrentTask = mission.currentIndexTask;
    if (indexCurrentTask >= 0) return true;
    // For a negative index with statuses Done, Active, Not_active, the scan finds 1 and stores it
    // in the mission, so the next call returns at once. With no Active task the result is -1 and
    // false.
    for (size_t i = 0; i < mission.tasks.size(); ++i) {
        if (mission.tasks[i]->StatusTask == TaskStatus::Active) {
            mission.currentIndexTask = indexCurrentTask = static_cast<int>(i);
            return true;
        }
    }
    indexCurrentTask = -1;
    return false;
}

// ---- storing --------------------------------------------------------------------------------

void MissionManager::Save() {
    // Inside a scope the mark is enough, because the outermost CallScope commits; outside one the
    // write happens here.
    dirty_ = true;
    if (callDepth_ == 0) Commit();
}

void MissionManager::Commit() {
    if (!dirty_) return;
    dirty_ = false;
    SavedRecord::Write(key, MissionCore::RegistryJson::Write(missions));
}

bool MissionManager::ReadStored(const std::string& text, const char* source, std::string& error) {
    MissionCore::RegistryJson::ReadReport report;
    MissionCore::MissionRegistry read;
    // Parsed into a local registry, so a text that fails leaves the loaded missions as they were.
    if (!MissionCore::RegistryJson::Read(text, read, report, error)) return false;
    if (!report.dropped.empty()) {
        // Keep the text as it was before any entry is lost from it.
        const std::string kept = SavedRecord::BackUp(key);
        for (const std::string& line : report.dropped)
            GT_CLOG_ERROR("the " << source << " \"" << key << "\": " << line << "; dropped (the text is kept under \""
                                 << kept << "\")");
        // Marks the shortened registry for writing, so the dropped entries are not met again on
        // the next load.
        dirty_ = true;
    }
    missions = std::move(read);
    return true;
}

void MissionManager::Load() {
    // Gathers the repair writes and the reset below into one commit at the end.
    CallScope scope(*this);
    isLoaded_ = false;
    currentMission_ = nullptr;
    missions.Clear();
    if (engine::Prefs::HasKey(key)) {
        std::string why;
        std::optional<std::string> text = SavedRecord::detail::StoredText(key, why);
        // An empty text counts as no missions and is not an error. The last-good copy is tried
        // when the text cannot be fetched or does not parse; single bad entries are handled inside
        // ReadStored.
        if (!text || (!text->empty() && !ReadStored(*text, "stored", why))) {
            const std::string kept = SavedRecord::BackUp(key);
            std::optional<std::string> good = engine::Prefs::LastGoodString(key);
            std::string goodWhy;
            if (good && !good->empty() && ReadStored(*good, "last-good copy of", goodWhy)) {
                GT_CLOG_WARNING("the stored \"" << key << "\" does not load (" << why << "); kept under \"" << kept
                                                << "\" and read from the last-good copy instead");
            } else {
                GT_CLOG_ERROR("the stored \"" << key << "\" does not load (" << why << "); kept under \"" << kept
                                              << "\"; the missions start empty");
                missions.Clear();
            }
            dirty_ = true;
        }
    }
    MissionPtr active;
    missions.ForEach([&](const MissionPtr& m) {
        if (!active && m->statusMission == MissionStatus::Active) active = m;
    });
    // A mission stored as Active was cut off in play. It is made current just so that
    // ResetCurrentMission can put it and its tasks back to Not_Active.
    if (active) {
        currentMission_ = active;
        ResetCurrentMission();
    }
    isLoaded_ = true;
}
