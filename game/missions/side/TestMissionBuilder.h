#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/missions/side/ISystemOfMission.h"
#include "game/missions/side/ListRegisterMission.h"

namespace engine {
class Button;
}

// The developers' mission panel: adds, registers, advances and lists side missions on the
// side-mission service, writing what it finds to the log.
class TestMissionBuilder : public engine::Component {
    GT_TYPE(TestMissionBuilder, engine::Component)
public:
    static constexpr int kShown = 5;

    std::shared_ptr<MissionCore::ListRegisterMission> LibraryMission;
    std::string missionId;
    std::array<MissionCore::MissionPtr, kShown> missions;

    // Controls; each is optional.
    engine::Ref<engine::Button> addButton;
    engine::Ref<engine::Button> registerButton;
    engine::Ref<engine::Button> doTaskButton;
    engine::Ref<engine::Button> infoButton;
    engine::Ref<engine::Button> showButton;

    void AddMission();
    void RegisterMission();
    void DoTask();
    void ShowInfo();
    void Show();

protected:
    void Awake() override;
    void Start() override;

private:
    // The service, or null with a warning that there is none.
    MissionCore::ISystemOfMission* Service(const char* operation);
};
