#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class MissionSystem;
namespace engine {
class Button;
class InputField;
}  // namespace engine

// Developer driver for story missions: registers a mission and reports activity values by hand.
class MissionCurentTimeController : public engine::Component {
    GT_TYPE(MissionCurentTimeController, engine::Component)
public:
    std::string missionIdForRegister;
    std::string taskId;
    std::string paramCheck;
    engine::Ref<MissionSystem> _missionSystem;
    // The developer page's controls, each optional.
    engine::Ref<engine::Button> registerButton;
    engine::Ref<engine::Button> checkButton;
    engine::Ref<engine::Button> reportButton;
    engine::Ref<engine::Button> cleanButton;
    engine::Ref<engine::InputField> taskInput;
    engine::Ref<engine::InputField> paramInput;

    engine::Event<const std::string&> OnRegister;

    void RegisterMission(const std::string& currentId);
    void RegisterMissionTest();
    void CheckCurrentMission();
    void OnDestination();
    void CleanMission();

protected:
    void Awake() override;
    void Start() override;

private:
    MissionSystem* Service();
};
