#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/story/StoryMissionTypes.h"

class MissionSystem;
class RegisterMissionByZoneController;
struct Mission;

// Loads a registered mission's additive scene, unloads it when the mission scene is closed, and
// decides which registration zones are offered: those of missions not finished while none runs.
class LoadSceneMissionController : public engine::Component {
    GT_TYPE(LoadSceneMissionController, engine::Component)
public:
    std::vector<engine::Ref<RegisterMissionByZoneController>> _listRegisterMissionByZoneController;
    std::vector<engine::Ref<RegisterMissionByZoneController>> _listRegisterMission;
    engine::Ref<RegisterMissionByZoneController> currentMissionActive;
    engine::Ref<MissionSystem> _missionSystem;
    std::string sceneName;

    bool IsSetUp() const { return setUp_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp(MissionSystem& service);
    void OnLoad(Mission* mission);
    void OnRegistered(Mission* mission);
    void OnUnload(MissionEndType type);
    void OnCancel(MissionEndType type);
    void OnReload(MissionEndType type);
    static void Show(RegisterMissionByZoneController* zone, bool offered);
    bool setUp_ = false;
};
