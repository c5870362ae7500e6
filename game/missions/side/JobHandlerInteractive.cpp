/*
 * Runs a visit to the job centre from the player's interaction to the start of a job. OnInteract
 * builds the board's records and generates their missions up front, then swaps the street view for
 * the board. Closing the board swaps it back; choosing a job hands the kept mission to the service
 * and, if it registers, teleports the player. generated_ links the two halves, so the mission
 * started is the one that was checked when the board opened.
 */
#include "game/missions/side/JobHandlerInteractive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/framework/CameraManager.h"
#include "game/framework/GameWorldEvent.h"
#include "game/framework/UIEvent.h"
#include "game/framework/commands/CommandManager.h"
#include "game/framework/commands/Commands.h"
#include "game/framework/entity/Character.h"
#include "game/framework/entity/EntityManager.h"
#include "game/framework/entity/Interactor.h"
#include "game/missions/ui/UIJobCentreManager.h"
#include "game/ui/UIGamePlayManager.h"

using MissionCore::ISystemOfMission;

GT_DEFINE_TYPE(JobHandlerInteractive, "JobHandlerInteractive") {
    t.Field("library", &JobHandlerInteractive::library)
        .Field("CameraView", &JobHandlerInteractive::CameraView)
        .Field("UICanvas", &JobHandlerInteractive::UICanvas)
        .Field("Sign", &JobHandlerInteractive::Sign)
        .Field("teleportData", &JobHandlerInteractive::teleportData);
}

void JobHandlerInteractive::Start() {
    if (UIJobCentreManager* board = UICanvas.Get()) {
        board->Init();
        board->OnCloseEvt.Add(this, &JobHandlerInteractive::OnBoardClosed);
        board->OnRegisterMissionEvt.Add(this, &JobHandlerInteractive::OnRegisterMission);
    } else {
        GT_CLOG_ERROR("field UICanvas: not set; the job centre cannot open");
    }
}

// Both subscriptions are dropped here because the board is a separate object and could otherwise
// call a destroyed handler.
void JobHandlerInteractive::OnDestroy() {
    if (UIJobCentreManager* board = UICanvas.Get()) {
        board->OnCloseEvt.RemoveAll(this);
        board->OnRegisterMissionEvt.RemoveAll(this);
    }
}

void JobHandlerInteractive::OnInteract(Interactor* interactor) {
    Character* local = EntityManager::Local();
    // Other characters can trigger the interaction too; the board opens just for the local player.
    if (!interactor || !local || interactor->Entity() != local) return;
    ISystemOfMission* service = ISystemOfMission::Instance();
    // A current mission blocks the board before anything is generated or hidden, so the running
    // job is left untouched.
    if (service && service->currentMission()) {
        UIEvent::OnInstructionNotification.Raise("You must finish your job first!", true);
        return;
    }
    UIJobCentreManager* board = UICanvas.Get();
    GT_CFAIL_IF(!board, "field UICanvas: not set; the job centre cannot open");
    std::vector<JobDetailData> records;
    if (library) library->BuildJobDetailData(records);
    else GT_CLOG_WARNING("field library: not set; the board is empty");
    // Missions left from an earlier visit are dropped, so each opening starts from newly generated
    // ones.
    generated_.clear();
    for (JobDetailData& record : records) {
        if (!record.IsAvailable) continue;
        MissionCore::DataOfMission* asset = GetMission(record.MissionId);
        MissionCore::MissionPtr mission = asset ? asset->GenerateMission() : nullptr;
        if (!mission) {
            GT_CLOG_WARNING("job '" << record.JobName << "' generates no mission; listed unavailable");
            record.IsAvailable = false;
            continue;
        }
        // The first mission for an id wins, matching GetMission. If two jobs share the id "a",
        // both lookups return the first job's asset, and the second generated mission is
        // discarded.
        if (!generated_.count(record.MissionId)) generated_[record.MissionId] = std::move(mission);
    }
    // The records are moved in before Open and LoadJobDetail, so the board has its data when it is
    // told to load. The local vector must not be used afterwards.
    board->data = std::move(records);
    board->Open();
    board->LoadJobDetail();
    ShowStreet(false);
}

// The street side and the centre's camera are opposites: true shows HUD, player and sign and turns
// the camera off; false does the reverse. Missing objects are skipped one by one.
void JobHandlerInteractive::ShowStreet(bool shown) {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->GetGameObject().SetActive(shown);
    if (Character* local = EntityManager::Local()) local->GetGameObject().SetActive(shown);
    if (engine::GameObject* camera = CameraView.Get()) camera->SetActive(!shown);
    if (engine::GameObject* sign = Sign.Get()) sign->SetActive(shown);
}

void JobHandlerInteractive::OnBoardClosed() {
    ShowStreet(true);
}

MissionCore::DataOfMission* JobHandlerInteractive::GetMission(const std::string& id) const {
    return library ? library->GetMission(id) : nullptr;
}

void JobHandlerInteractive::OnRegisterMission(const std::string& missionId) {
    ISystemOfMission* service = ISystemOfMission::Instance();
    bool registered = false;
    if (!service) {
        GT_CLOG_ERROR("no side-mission service; the job cannot start");
    } else {
        // An old record with this id has to go first; otherwise HasMission below would be true and
        // the new mission would not be added.
        service->RemoveMission(missionId);
        MissionCore::DataOfMission* asset = GetMission(missionId);
        if (!asset) {
            GT_CLOG_ERROR("mission is null");
        } else {
            MissionCore::MissionPtr mission;
            // The kept mission is moved out and its entry erased, so taking the same job again on
            // this visit generates a new one instead of reusing a started record.
            if (auto kept = generated_.find(missionId); kept != generated_.end()) mission = std::move(kept->second);
            if (!mission) mission = asset->GenerateMission();
            generated_.erase(missionId);
            if (!service->HasMission(asset->missionId) && mission) service->AddMission(mission);
            registered = service->RegisterMission(asset->missionId);
        }
    }
    if (!registered) {
        // Without a running job there is nothing to be taken to.
        GT_CLOG_WARNING("job '" << missionId << "' did not start; the player stays at the job centre");
        UIEvent::OnInstructionNotification.Raise("This job cannot start right now.", true);
        return;
    }
    // The callback holds a Ref rather than a bare this, because the HUD may call it after this
    // component is gone; Get then returns null and nothing moves.
    engine::Ref<JobHandlerInteractive> self(this);
    auto teleport = [self] {
        if (JobHandlerInteractive* centre = self.Get()) centre->TeleportPlayer();
    };
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) {
        hud->Fade(teleport);
    } else {
        GT_CLOG_WARNING("no gameplay HUD to fade; the player is moved at once");
        teleport();
    }
}

void JobHandlerInteractive::TeleportPlayer() {
    Character* local = EntityManager::Local();
    if (!teleportData || !local) {
        GT_CLOG_ERROR("no teleport data or no player; the job starts where the player stands");
        return;
    }
    const TeleportData& data = *teleportData;
    if (CommandManager* queue = CommandManager::Instance()) {
        // The asset's own commands are set up first and the move is added behind them, so the
        // order of these two calls matters.
        queue->SetupCommands(data.commands);
        auto move = std::make_shared<TeleportObjectCommand>();
        move->transform = engine::Ref<engine::Transform>(&local->GetTransform());
        move->position = data.pointTeleport;
        move->rotation = data.rotationTeleport;
        move->PosCamera = glm::vec2(0, 0);
        queue->AddCommand(move);
    } else {
        GT_CLOG_ERROR("no command queue; the player is not moved");
    }
    if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraClearFlag(data.cameraFlag);
    GameWorldEvent::OnTeleportEvent.Raise(data.id);
    local->SetIsAtTheBuilding(data.InTheBuilding);
}
