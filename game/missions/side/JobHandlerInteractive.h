#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/framework/TeleportData.h"
#include "game/framework/entity/IAutoInteract.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/missions/side/JobCentreDataLibrary.h"

class UIJobCentreManager;

// The job centre: walking in opens its board under the centre's own camera; taking a job hands
// the job's side mission to the service and puts the player at the job's start point.
class JobHandlerInteractive : public engine::Component, public IAutoInteract {
    GT_TYPE(JobHandlerInteractive, engine::Component)
public:
    std::shared_ptr<JobCentreDataLibrary> library;
    engine::Ref<engine::GameObject> CameraView;
    engine::Ref<UIJobCentreManager> UICanvas;
    engine::Ref<engine::GameObject> Sign;
    std::shared_ptr<TeleportData> teleportData;

    void OnInteract(Interactor* interactor) override;
    void OnBoardClosed();
    void OnRegisterMission(const std::string& missionId);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    MissionCore::DataOfMission* GetMission(const std::string& id) const;
    void ShowStreet(bool shown);
    void TeleportPlayer();
    // Records generated when the board opened, by mission id: a job whose asset generates
    // nothing is listed unavailable, and taking one starts the record shown.
    std::map<std::string, MissionCore::MissionPtr> generated_;
};
