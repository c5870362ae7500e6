#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The HUD buttons that open the mission list and toggle the task list.
class OpenUIMission : public engine::Component {
    GT_TYPE(OpenUIMission, engine::Component)
public:
    engine::Ref<engine::GameObject> missionUI;
    engine::Ref<engine::GameObject> taskUI;
    std::vector<engine::Ref<engine::Button>> buttonOpenMission;
    std::vector<engine::Ref<engine::Button>> buttonOpenTask;

    void OpenMissionList();
    void ToggleTaskList();

protected:
    void Awake() override;
};
