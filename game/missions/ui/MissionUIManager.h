#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/missions/side/ISystemOfMission.h"

class MissionDetailsUIController;
class MissionDoneUIController;

// Answers the side-mission service: the offer popup for a point's notice, registration on
// Continue, and on a finish or a failure the result panel, the reward and the stored finished ids.
class MissionUIManager : public engine::Component {
    GT_TYPE(MissionUIManager, engine::Component)
public:
    engine::Ref<MissionDetailsUIController> _missionDetailsUIController;
    engine::Ref<MissionDoneUIController> _missionDoneUIController;
    std::string currentMissionID;

    void TryRegister(const std::string& id);
    void AcceptMission();
    void ExitMission();
    void EndCurrentMission(const std::string& id, MissionCore::IMissionForm::Status status);
    void MissionFailedCallback(const std::string& id);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();

    engine::Ref<MissionCore::ISystemOfMission> service_;
};
