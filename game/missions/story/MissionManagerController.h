#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class MissionSystem;
class RegisterMissionByZoneController;
struct Mission;
namespace engine {
class GameObject;
}

// Owns the offers of the scene's registration zones and the scene's end request: an offer is
// shown through OnTryRegister and answered with AcceptMission or ExitMission.
class MissionManagerController : public engine::Component {
    GT_TYPE(MissionManagerController, engine::Component)
public:
    static MissionManagerController* Instance();

    std::vector<engine::Ref<RegisterMissionByZoneController>> _listRegister;
    std::map<std::string, engine::Ref<engine::GameObject>> listRegisterAvaliable;
    engine::Ref<MissionSystem> _missionSystem;
    Mission* currentMissionTryRegister = nullptr;

    engine::Event<const std::string&, const std::string&> OnTryRegister;
    // The scene's end request: false fails the running mission, true completes it.
    engine::Event<bool> OnEndMission;

    void Init();
    void AcceptMission();
    void ExitMission();

protected:
    void Start() override { Init(); }

private:
    void TryRegister(const std::string& id);
    void AnswerEndRequest(bool completed);
    MissionSystem* Service();
};
