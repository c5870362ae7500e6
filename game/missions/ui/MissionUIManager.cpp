/*
 * Links the side-mission service to two panels through events. A notice from the service stores
 * the mission's id and raises the offer panel; Continue registers that id and Exit forgets it.
 * When the service later reports a finish, the result panel opens, the reward is applied and the
 * finished ids are saved; a failure only opens the panel. The id held in currentMissionID lives
 * from the notice to the player's answer.
 */
#include "game/missions/ui/MissionUIManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/profile/AchievementRewardManager.h"
#include "game/missions/ui/MissionDoneUIController.h"
#include "game/ui/MissionDetailsUIController.h"

using MissionCore::ISystemOfMission;

GT_DEFINE_TYPE(MissionUIManager, "MissionUIManager") {
    t.Field("_missionDetailsUIController", &MissionUIManager::_missionDetailsUIController)
        .Field("_missionDoneUIController", &MissionUIManager::_missionDoneUIController);
}

void MissionUIManager::Start() {
    StartRoutine(StartUp());
}

engine::Routine MissionUIManager::StartUp() {
    // The offer popup lives in the HUD's own template; found there when not set.
    if (!_missionDetailsUIController)
        if (engine::World* world = engine::World::Current())
            _missionDetailsUIController = world->FindObjectOfType<MissionDetailsUIController>(true);
    // Both panels are initialised before the wait below, so they are set up even while the service
    // does not exist yet.
    if (MissionDetailsUIController* offer = _missionDetailsUIController.Get()) offer->Init();
    if (MissionDoneUIController* result = _missionDoneUIController.Get()) result->Init();
    // The service may appear later than this component. Its events can be subscribed to only once
    // it exists, so no notice is handled before this point.
    co_await engine::WaitUntil([] { return ISystemOfMission::Instance() != nullptr; });
    ISystemOfMission* service = ISystemOfMission::Instance();
    // Kept so that OnDestroy unsubscribes from the same object these handlers were added to,
    // whatever Instance() returns by then.
    service_ = service;
    service->OnNoticeRegister.Add(this, &MissionUIManager::TryRegister);
    service->OnUpdateMission.Add(this, &MissionUIManager::EndCurrentMission);
    service->OnMissionFailed.Add(this, &MissionUIManager::MissionFailedCallback);
    if (MissionDetailsUIController* offer = _missionDetailsUIController.Get()) {
        offer->OnContinue.Add(this, &MissionUIManager::AcceptMission);
        offer->OnExit.Add(this, &MissionUIManager::ExitMission);
    }
}

void MissionUIManager::OnDestroy() {
    // Empty when this component is destroyed before the wait in StartUp has ended; there is
    // nothing to remove then.
    if (ISystemOfMission* service = service_.Get()) {
        service->OnNoticeRegister.RemoveAll(this);
        service->OnUpdateMission.RemoveAll(this);
        service->OnMissionFailed.RemoveAll(this);
    }
    if (MissionDetailsUIController* offer = _missionDetailsUIController.Get()) {
        offer->OnContinue.RemoveAll(this);
        offer->OnExit.RemoveAll(this);
    }
}

void MissionUIManager::TryRegister(const std::string& id) {
    ISystemOfMission* service = ISystemOfMission::Instance();
    MissionCore::MissionPtr mission;
    // An unknown id returns before currentMissionID is touched, so an offer already open keeps its
    // own id.
    if (!service || !service->TryGetMissionById(id, mission)) return;
    currentMissionID = id;
    if (MissionDetailsUIController* offer = _missionDetailsUIController.Get())
        offer->OnSetDetailsAndActiveDetails.Raise(mission->Details.value_or(""), mission->Description.value_or(""));
}

void MissionUIManager::AcceptMission() {
    if (ISystemOfMission* service = ISystemOfMission::Instance(); service && !currentMissionID.empty())
        service->RegisterMission(currentMissionID);
    // Cleared after use, so a second Continue without a new notice registers nothing.
    currentMissionID.clear();
}

void MissionUIManager::ExitMission() {
    currentMissionID.clear();
}

void MissionUIManager::EndCurrentMission(const std::string& id, MissionCore::IMissionForm::Status status) {
    // The service reports other status changes through the same event; they stop here.
    if (status != MissionCore::IMissionForm::Status::Finish) return;
    MissionDoneUIController* result = _missionDoneUIController.Get();
    if (result) {
        result->OnActive.Raise(true);
        result->OnIsWinner.Raise(true);
    }
    // A finish without an id still shows the winning panel, but pays nothing and stores nothing.
    if (id.empty()) return;
    ISystemOfMission* service = ISystemOfMission::Instance();
    std::vector<std::string> finished = service ? service->GetIdMissionsCompleted() : std::vector<std::string>{};
    AchievementRewardManager* store = AchievementRewardManager::Instance();
    std::vector<PlayerCurrency> granted;
    // A missing store or reward is only a warning: the method goes on, shows the coin total and
    // still tries to store the finished ids.
    if (!store || !store->ApplyReward(id, granted))
        GT_CLOG_WARNING("no reward is listed for side mission '" << id << "'; it pays 0 coins");
    // Only COIN_TYPE entries count towards the figure shown. Grants of 50 and 25 coins plus 10 of
    // another currency give 75; the cast below drops any fraction.
    float coins = 0;
    for (const PlayerCurrency& c : granted)
        if (c.Id == "COIN_TYPE") coins += c.Ammount;
    if (result) result->OnShowMoneyClaim.Raise(static_cast<int>(coins));
    MissionTutorialProgress* record = store ? store->SubMissionTutorialProgress() : nullptr;
    GT_CFAIL_IF(!record, "no tutorial-progress record to store the finished missions in");
    // The service's full list replaces the stored one instead of being appended to it, so repeated
    // finishes add no duplicates here.
    record->FinishMissions = std::move(finished);
    store->Save();
    GT_CLOG_INFO("mission complete and reward");
}

void MissionUIManager::MissionFailedCallback(const std::string&) {
    if (MissionDoneUIController* result = _missionDoneUIController.Get()) {
        result->OnActive.Raise(true);
        result->OnIsWinner.Raise(false);
    }
}
