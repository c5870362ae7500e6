/*
 * Declares a list row that takes a mission's id, name and description through SetMission and
 * refers to its button, its label and the list controller.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MissionUIController;
namespace engine {
class Button;
class Text;
}  // namespace engine

// One row of the mission list.
class MissionUI : public engine::Component {
    GT_TYPE(MissionUI, engine::Component)
public:
    engine::Ref<MissionUIController> missionUIController;
    engine::Ref<engine::Button> missionBtn;
    engine::Ref<engine::Text> missionName;
    std::string id, nam, des;

    void SetMission(const std::string& idSet, const std::string& nameSet, const std::string& desSet);
    void Click();

protected:
    void OnEnable() override;
    void Start() override;

private:
    // Starts at zero, before a click listener's token has been stored.
    uint64_t clickToken_ = 0;
};
