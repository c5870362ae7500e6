#include "game/missions/story/MissionSystem.h"

#include <charconv>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/framework/StoryMissionHooks.h"
#include "game/framework/entity/Character.h"
#include "game/missions/story/MissionManagerController.h"
#include "game/missions/story/StoryService.h"
#include "game/npc/police/PoliceManager.h"

GT_DEFINE_TYPE(MissionSystem, "MissionSystem") {
    t.Field("datas", &MissionSystem::datas)
        .Field("listAlwaysActiveMissionDatas", &MissionSystem::listAlwaysActiveMissionDatas);
}

namespace {

// The spawner and the NPC code reach the service's player through the framework's hooks.
[[maybe_unused]] const bool kHooks = [] {
    StoryMissionHooks::setPlayer = [](Character* character) {
        if (MissionSystem* ms = StoryService::Find()) ms->SetCharacter(character);
    };
    StoryMissionHooks::player = []() -> engine::Transform* {
        MissionSystem* ms = StoryService::Find();
        return ms ? ms->player() : nullptr;
    };
    StoryMissionHooks::tutorialCompleted = []() -> engine::Event<>* {
        MissionSystem* ms = StoryService::Find();
        return ms ? &ms->OnTutorialCompleted : nullptr;
    };
    return true;
}();

// Numbers in thresholds and reports are written with a point whatever the device's locale.
bool ParseNumber(const std::string& text, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && first != last;
}

}  // namespace

void MissionSystem::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    std::vector<std::shared_ptr<MissionData>> all = listAlwaysActiveMissionDatas;
    all.insert(all.end(), datas.begin(), datas.end());
    std::set<const MissionData*> seen;
    for (const std::shared_ptr<MissionData>& data : all) {
        if (!data || !seen.insert(data.get()).second) continue;
        if (missionIdDict.count(data->MissionId)) {
            GT_CLOG_ERROR("mission id '" << data->MissionId << "' loaded twice; the second is skipped");
            continue;
        }
        std::shared_ptr<Mission> mission = Mission::Build(*data);
        if (!mission->Registrable())
            GT_CLOG_ERROR("mission '"
                          << data->MissionId
                          << "' has no tasks or a task without MainActivity; it cannot be registered");
        const int position = static_cast<int>(missions.size());
        missions.push_back(mission);
        missionDict[position] = mission;
        missionIdDict[mission->Id] = position;
    }
    LoadCompletedList();
}

void MissionSystem::LoadCompletedList() {
    listMissionIdCompleted.assign(missions.size(), std::string());
    currentIndex = 0;
    if (!engine::Prefs::IsInstalled()) return;
    engine::PreferenceStore& store = engine::Prefs::Current();
    const auto type = store.TypeOf(keyList);
    if (!type) return;
    if (*type != engine::PreferenceStore::Type::String) {
        GT_CLOG_ERROR("'" << keyList << "' is not a text; the finished list starts empty");
        return;
    }
    const std::string stored = store.GetString(keyList);
    if (stored.empty()) return;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        const size_t slash = stored.find('/', start);
        pieces.push_back(
            stored.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (pieces.size() > listMissionIdCompleted.size())
        GT_CLOG_WARNING("'" << keyList << "' holds " << pieces.size() << " ids for " << missions.size()
                            << " missions; the first " << missions.size() << " are kept");
    for (const std::string& piece : pieces) {
        if (currentIndex >= static_cast<int>(listMissionIdCompleted.size())) break;
        listMissionIdCompleted[static_cast<size_t>(currentIndex++)] = piece;
    }
}

Mission* MissionSystem::TryGetMissionById(const std::string& id) const {
    if (id.empty()) return nullptr;
    const auto it = missionIdDict.find(id);
    if (it == missionIdDict.end()) return nullptr;
    const auto m = missionDict.find(it->second);
    return m == missionDict.end() ? nullptr : m->second.get();
}

bool MissionSystem::RegisterMission(const std::string& id, bool closesSceneItself) {
    Mission* found = TryGetMissionById(id);
    if (!found) return false;
    if (!found->Registrable()) {
        GT_CLOG_ERROR("mission '" << id << "' cannot be registered: no tasks or a task without MainActivity");
        return false;
    }
    std::shared_ptr<Mission> mission = missionDict[missionIdDict[id]];
    // A mission taken again starts clean.
    mission->IsMissionComplete = false;
    mission->missionEndType = MissionEndType::FAILED;
    for (MissionTask& t : mission->Tasks) t.IsTaskComplete = false;

    if (timeTick.IsRunning()) StopRoutine(timeTick);
    timeUp_ = false;
    currentTimeTicker = 0;
    closesSceneItself_ = closesSceneItself;
    currentMissionId = id;
    currentMission = mission;
    missionTime = mission->missionTime;
    currentTaskId = mission->Tasks.front().ActivityID;
    allCompleted = false;
    index = 0;
    sumTask = 0;
    if (PoliceManager* police = PoliceManager::Instance()) {
        police->RestartSystem();
        police->IsActive = false;
    }
    GT_CLOG_INFO("Turn off police");
    OnRegister.Raise(mission.get());
    return true;
}

void MissionSystem::UpdateCurrentMission(const std::vector<ActivityLog>& logs) {
    for (const ActivityLog& log : logs) {
        if (!currentMission) break;
        std::vector<MissionTask>& tasks = currentMission->Tasks;
        MissionTask* task = nullptr;
        for (MissionTask& t : tasks)
            if (!t.IsTaskComplete && t.ActivityID == log.ActivityId) {
                task = &t;
                break;
            }
        if (!task) continue;
        bool passed = false;
        if (task->CheckParams.Type == ParamType::EQUAL) {
            passed = log.ParamCheck == task->CheckParams.Data;
        } else {
            double value = 0, threshold = 0;
            if (!ParseNumber(log.ParamCheck, value) || !ParseNumber(task->CheckParams.Data, threshold)) {
                GT_CLOG_WARNING("report '" << log.ParamCheck << "' for task '" << task->ActivityID
                                           << "' against '" << task->CheckParams.Data
                                           << "' is not a number; dropped");
                continue;
            }
            passed =
                task->CheckParams.Type == ParamType::GREATER_THAN ? value > threshold : value < threshold;
        }
        task->IsTaskComplete = passed;
        if (!passed) continue;
        int next = -1;
        for (size_t i = 0; i < tasks.size(); ++i) {
            if (!tasks[i].IsTaskComplete) {
                next = static_cast<int>(i);
                break;
            }
            GT_CLOG_WARNING("i = " << i);
        }
        if (next < 0) {
            sumTask = 0;
            GT_CLOG_INFO("All tasks of mission [" << currentMission->Name << "] is completed.");
            EndMission(true, sumTask, MissionEndType::COMPLETED);
            continue;
        }
        const MissionTask& done = *task;
        index = next;
        currentTaskId = tasks[static_cast<size_t>(next)].ActivityID;
        GT_CLOG_INFO("Task [" << done.ActivityID << "] have value [" << done.CheckParams.Data
                              << "] is completed, next is task [" << currentTaskId << "] have value ["
                              << tasks[static_cast<size_t>(next)].CheckParams.Data << "]");
    }
    if (!currentMission) return;
    sumTask = 0;
    for (const MissionTask& t : currentMission->Tasks) sumTask += t.IsTaskComplete ? 1 : 0;
    if (timeUp_) EndMission(true, sumTask, MissionEndType::FAILED);
}

void MissionSystem::EndMission(bool v, int c, MissionEndType m) {
    if (!currentMission) return;
    previousMissionId = currentMission->Id;
    if (m == MissionEndType::COMPLETED) {
        if (currentIndex < static_cast<int>(listMissionIdCompleted.size()))
            listMissionIdCompleted[static_cast<size_t>(currentIndex++)] = currentMission->Id;
        missionDict.erase(missionIdDict[currentMission->Id]);
    }
    if (end.IsRunning()) return;
    end = StartRoutine(DelayedEnd(currentMission, v, c, m));
}

engine::Routine MissionSystem::DelayedEnd(std::shared_ptr<Mission> ended, bool v, int c, MissionEndType m) {
    co_await engine::WaitForSeconds(1);
    end = {};
    SetStatusOfMission(*ended, v, m);
    OnEndMission.Raise(v, c, m);
    if (m == MissionEndType::COMPLETED) GetListIdOfAllMissionCompleted();
    // A mission registered during the delay keeps running; only the ended one is cleared.
    const bool stillCurrent = currentMission == ended;
    if (stillCurrent) {
        if (PoliceManager* police = PoliceManager::Instance()) police->IsActive = true;
        currentMissionId.clear();
        currentTaskId.clear();
        missionTime = 0;
        currentTimeTicker = 0;
        currentMission.reset();
        timeUp_ = false;
        if (timeTick.IsRunning()) StopRoutine(timeTick);
        if (!closesSceneItself_) CloseScene(m);
    }
}

void MissionSystem::SetStatusOfMission(Mission& mission, bool status, MissionEndType endType) {
    mission.SetStatusMission(status);
    mission.SetStatusOfEndMission(endType);
    if (endType == MissionEndType::FAILED) GT_CLOG_INFO("Mission Failed");
    if (endType == MissionEndType::COMPLETED) {
        OnMissionCompleted.Raise(mission.Id);
        GT_CLOG_INFO("Mission Completed");
    }
}

void MissionSystem::CloseScene(MissionEndType m) {
    if (sceneCloseHolds_ > 0) {
        pendingClose_ = m;
        return;
    }
    OnCancelMissionScene.Raise(m);
}

void MissionSystem::ReleaseSceneClose() {
    if (sceneCloseHolds_ > 0) --sceneCloseHolds_;
    if (sceneCloseHolds_ == 0 && pendingClose_) {
        const MissionEndType m = *pendingClose_;
        pendingClose_.reset();
        OnCancelMissionScene.Raise(m);
    }
}

void MissionSystem::StartTickingTimeOfMission() {
    if (currentTimeTicker > 0 && missionTime > 0) return;
    currentTimeTicker = missionTime;
    if (timeTick.IsRunning()) StopRoutine(timeTick);
    timeTick = StartRoutine(Countdown());
}

engine::Routine MissionSystem::Countdown() {
    // Without a time limit the clock has nothing to count.
    if (currentTimeTicker <= 0) co_return;
    while (currentTimeTicker > 0) {
        co_await engine::WaitForSeconds(1);
        currentTimeTicker -= 1;
    }
    timeUp_ = true;
    if (MissionManagerController* manager = MissionManagerController::Instance())
        manager->OnEndMission.Raise(false);
    GT_CLOG_INFO("TimeUp");
}

void MissionSystem::GetInfoCurrentMission() {
    if (!currentMission) return;
    listTaskOfCurrentMission = currentMission->Tasks;
    for (const MissionTask& t : listTaskOfCurrentMission)
        GT_CLOG_INFO("TaskId: " << t.ActivityID << ", paramCheck: " << t.CheckParams.Data
                                << ", status(isDone??): " << (t.IsTaskComplete ? "True" : "False"));
}

std::vector<Mission*> MissionSystem::TryGetListMissionByType(TypeMission typeMission) const {
    std::vector<Mission*> out;
    for (const std::shared_ptr<Mission>& m : missions)
        if (m->MissionType == typeMission) out.push_back(m.get());
    return out;
}

std::vector<std::shared_ptr<Mission>> MissionSystem::TryGetListDefaultMissionsByType(
    TypeMission typeMission) const {
    std::vector<std::shared_ptr<Mission>> out;
    for (const std::shared_ptr<MissionData>& data : listAlwaysActiveMissionDatas)
        if (data && data->MissionType == typeMission) out.push_back(Mission::Build(*data));
    for (const std::shared_ptr<Mission>& m : missions)
        if (m->MissionType == typeMission) out.push_back(m);
    return out;
}

std::vector<std::shared_ptr<Mission>> MissionSystem::TryGetListDefaultUnlockMissions() const {
    std::vector<std::shared_ptr<Mission>> out;
    for (TypeMission type : GetListTypeMission()) {
        std::vector<std::shared_ptr<Mission>> part = TryGetListDefaultMissionsByType(type);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

std::string MissionSystem::TryGetNextMissionID(TypeMission typeMission) const {
    if (previousMissionId.empty()) return {};
    const std::vector<Mission*> list = TryGetListMissionByType(typeMission);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Id == previousMissionId) return list[(i + 1) % list.size()]->Id;
    return {};
}

engine::Transform* MissionSystem::player() const {
    const Character* character = _characterPlayer.Get();
    return character ? &character->GetTransform() : nullptr;
}

int MissionSystem::playerID() const {
    const Character* character = _characterPlayer.Get();
    return character ? character->id : -1;
}

std::vector<std::string> MissionSystem::CompletedIds() const {
    return {listMissionIdCompleted.begin(),
            listMissionIdCompleted.begin() +
                std::min<size_t>(static_cast<size_t>(currentIndex), listMissionIdCompleted.size())};
}

std::vector<std::string> MissionSystem::GetListIdOfAllMissionCompleted() {
    std::vector<std::string> ids = CompletedIds();
    std::string joined;
    for (size_t i = 0; i < ids.size(); ++i) joined += (i ? "/" : "") + ids[i];
    if (engine::Prefs::IsInstalled()) {
        engine::Prefs::SetString(keyList, joined);
        if (!engine::Prefs::Save()) GT_CLOG_ERROR("the finished missions could not be saved yet");
    }
    return ids;
}

void MissionSystem::ResetMission() {
    currentMission.reset();
    currentMissionId.clear();
    currentTaskId.clear();
    missionTime = 0;
    currentTimeTicker = 0;
    timeUp_ = false;
    if (end.IsRunning()) StopRoutine(end);
    end = {};
    if (timeTick.IsRunning()) StopRoutine(timeTick);
}

void MissionSystem::SetCharacter(Character* character) {
    _characterPlayer = character;
}
